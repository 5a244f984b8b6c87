/* The floor the computer's search in the window is measured against: a
 * plain SDL window of the given size, its own pixels filled anew and shown
 * 60 times a second, until it is closed or killed. */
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
      SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, (Uint8)(frame % 2 ? 170 : 0)));
      SDL_UpdateWindowSurface(window);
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
