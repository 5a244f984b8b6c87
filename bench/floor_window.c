/* The floor the computer's search in the window is measured against: a
 * plain SDL window of the given size showing 60 frames a second, each a
 * new number where the game shows its candidates: a part of its own pixels
 * three cells wide filled anew and shown, until it is closed or killed. */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  const int width = argc > 2 ? atoi(argv[1]) : 800;
  const int height = argc > 2 ? atoi(argv[2]) : 600;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Floor window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, 0);
  if (!window) return 1;
  Uint32 next = SDL_GetTicks();
  for (int frame = 0;; ++frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface) {
      if (frame == 0) {
        SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window);
      }
      /* Three cells of the game's picture at its scale: 27x16 of 738x414. */
      const SDL_Rect number = {width / 10, height / 10, width * 27 / 738 + 1, height * 16 / 414 + 1};
      SDL_FillRect(surface, &number, SDL_MapRGB(surface->format, 0, (Uint8)(frame % 2 ? 170 : 0), 0));
      SDL_UpdateWindowSurfaceRects(window, &number, 1);
    }
    next += 1000 / 60 + (frame % 3 == 0 ? 1 : 0);
    const Sint32 waitMs = (Sint32)(next - SDL_GetTicks());
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, waitMs > 0 ? waitMs : 0) && event.type == SDL_QUIT) break;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) goto done;
    }
  }
done:
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
