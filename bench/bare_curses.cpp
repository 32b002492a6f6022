// The yardstick for start-up: the least a full-screen ncurses program does before it
// can be used. It sets up the terminal, draws one 80 x 25 screen of text in colour
// and waits for a key.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  if (has_colors()) {
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLACK);
    attron(COLOR_PAIR(1));
  }
  for (int row = 2; row < 8; ++row) mvaddstr(row, 12, "##########################################################");
  mvaddstr(10, 25, "Ready: a screen drawn by a bare ncurses program");
  for (int row = 13; row < 19; ++row) mvaddstr(row, 20, "A line of text as long as a line of a banner.");
  mvaddstr(22, 4, "Press any key to end.");
  refresh();
  getch();
  endwin();
  return 0;
}
