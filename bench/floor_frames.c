/* The floor the computer's search in the terminal is measured against: a
 * curses program that shows 60 frames a second, each a new three-digit
 * number where the game shows its candidates, until a key comes. */
#include <curses.h>
#include <locale.h>
#include <poll.h>
#include <time.h>

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  curs_set(0);
  nodelay(stdscr, TRUE);
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLACK);
  mvaddstr(1, 1, "Floor frames!");
  refresh();
  struct timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (int frame = 0;; ++frame) {
    mvprintw(4, 6, "%03d", frame % 1000);
    refresh();
    next.tv_nsec += 1000000000L / 60;
    if (next.tv_nsec >= 1000000000L) {
      next.tv_nsec -= 1000000000L;
      ++next.tv_sec;
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long waitMs = (next.tv_sec - now.tv_sec) * 1000 + (next.tv_nsec - now.tv_nsec) / 1000000;
    struct pollfd input = {0, POLLIN, 0};
    if (poll(&input, 1, waitMs > 0 ? (int)waitMs : 0) > 0 && getch() != ERR) break;
  }
  endwin();
  return 0;
}
