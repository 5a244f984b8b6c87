/* The floor the benchmark measures the game against: about the least a
 * full-screen colour program in the terminal can do. It opens ncursesw,
 * draws one framed screen in colour, shows it and waits for a key. */
#include <curses.h>
#include <locale.h>

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  curs_set(0);
  start_color();
  init_pair(1, COLOR_YELLOW, COLOR_BLUE);
  init_pair(2, COLOR_WHITE, COLOR_BLUE);
  bkgd(COLOR_PAIR(2));
  attron(COLOR_PAIR(1));
  box(stdscr, 0, 0);
  mvaddstr(LINES / 2, (COLS - 13) / 2, "Floor screen!");
  attroff(COLOR_PAIR(1));
  refresh();
  getch();
  endwin();
  return 0;
}
