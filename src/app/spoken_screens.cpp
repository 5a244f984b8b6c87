/*
 * Turns the text screen into what a listener is told: a list of facts and at most one question. It
 * works from the characters, colours and cursor on the screen, so its rows, columns and wordings
 * must agree with the code that draws them. ReadScreenAloud wraps the cells in a Screen, picks one
 * reader by the labels it finds, and lets the readers add to a Builder. After the facts, a field
 * under the cursor sets the question, or else the prompts on the screen are searched for one.
 * Nothing is remembered between calls.
 */
#include "app/spoken_screens.h"

#include <cctype>
#include <string_view>

#include "game/game.h"

namespace Zifferon {

namespace {

// Where the screens put what a listener is told (the screens' own tables).
constexpr int HeaderRow = 1;
// The header is read up to the column before this one, which leaves the date unsaid.
constexpr int DateColumn = 72;
constexpr int PromptRow = 25;
constexpr int MenuColumn = 32;
constexpr int NameColumn = 42;
constexpr int NameWidth = 8;
constexpr int FirstNameRow = 18;
constexpr int FirstAttemptRow = 5;
// Set apart from the players' spacing: PlayerColumn(5) would give 67, not 68.
constexpr int ComputerColumn = 68;
constexpr int AttemptLabelRow = 21;
constexpr int HiddenNumberRow = 22;
constexpr int ResultRow = 23;
constexpr int GuessColour = 2;
constexpr int MaxPlayers = 4;

struct MenuEntry {
  int row;
  std::string_view text;
};
// Repeats the rows and words of MainMenuItems in main_menu.cpp. If one changes without the other,
// MainMenu no longer knows the screen and it is read row by row as plain text.
constexpr MenuEntry MenuEntries[] = {{10, "Play the Game"}, {12, "Instructions"}, {16, "Quit the Program"}};

constexpr std::string_view FieldKeys =
    "Backspace and Del rub out, Left, Right, Home and End move, Ins switches insert, Esc clears.";

// Players 1 to 4 stand at columns 7, 22, 37 and 52, where their guesses and their names both
// begin.
int PlayerColumn(int player) { return 7 + 15 * (player - 1); }

// A character a listener is told: frames, blocks and text in its own
// background's colour are blanks.
char SaidCharacter(const Pc::Cell& cell) {
  if (cell.character < 32 || cell.character > 126 || cell.Foreground() == cell.Background()) return ' ';
  return static_cast<char>(cell.character);
}

// Blanks alone come back as an empty string, which the readers take to mean that nothing is
// printed there.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  return text.substr(first);
}

// Blanks run together.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (const char c : Trimmed(text)) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

class Screen {
 public:
  // Keeps a reference, not a copy, so the text screen must outlive this object.
  explicit Screen(const Pc::TextScreen& textScreen) : screen(textScreen) {}

  // Gives one character for each cell, so an offset in the result is an offset in columns. Text
  // that would pass the right edge is cut short, and Shows then finds no match.
  std::string Text(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length && c <= Pc::TextScreen::Columns; ++c) {
      text += SaidCharacter(screen.At(row, c));
    }
    return text;
  }
  std::string Row(int row) const { return Squeezed(Text(row, 1, Pc::TextScreen::Columns)); }
  bool Shows(int row, int column, std::string_view text) const {
    return Text(row, column, static_cast<int>(text.size())) == text;
  }
  // Black on light grey, colours 0 and 7, marks both the chosen menu item and a field being typed
  // in.
  bool Highlighted(int row, int column) const {
    const Pc::Cell cell = screen.At(row, column);
    return cell.Foreground() == 0 && cell.Background() == 7;
  }
  int Foreground(int row, int column) const { return screen.At(row, column).Foreground(); }
  // The number printed from the column on, or -1.
  int Number(int row, int column) const {
    // Six cells are looked at and reading stops at the first character that is no digit, so "12
    // of" gives 12. The value cannot overflow, and -1 keeps a blank place apart from a printed 0.
    const std::string text = Trimmed(Text(row, column, 6));
    int value = 0;
    std::size_t i = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) value = value * 10 + (text[i] - '0');
    return i == 0 ? -1 : value;
  }
  const Pc::CursorState& Cursor() const { return screen.Cursor(); }

 private:
  const Pc::TextScreen& screen;
};

// Characters one by one, so that 012 is said as three digits.
std::string Spelled(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (!out.empty()) out += ' ';
    if (c == ' ') {
      out += "blank";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Plural(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Counts(2, 0) gives "2 right, none in place". With no digit present, none can be in place, so the
// second half is dropped.
std::string Counts(int present, int inPlace) {
  if (present == 0) return "none right";
  return std::to_string(present) + " right, " + (inPlace == 0 ? std::string("none") : std::to_string(inPlace)) +
         " in place";
}

struct Builder {
  SpokenScreen spoken;
  // Empty text adds nothing, so callers may pass a blank row without testing it first.
  void Fact(std::string key, std::string text, bool early = false, std::string news = "") {
    if (!text.empty()) spoken.facts.push_back(SpokenFact{std::move(key), std::move(text), early, std::move(news)});
  }
  // There is one question at a time, and a later call replaces the earlier one. This is how "Are
  // you sure?" takes over from the menu's own question while the menu is still on the screen.
  void Ask(std::string key, std::string question, std::string refusal, std::string help) {
    spoken.questionKey = std::move(key);
    spoken.question = std::move(question);
    spoken.refusal = std::move(refusal);
    spoken.help = std::move(help);
  }
};

void ReadHeader(const Screen& screen, Builder& out) {
  out.Fact("header", Squeezed(screen.Text(HeaderRow, 1, DateColumn - 1)));
}

// A guess of a column that has been scored: its three characters in the
// guesses' green and the two counts beside it.
bool ScoredGuess(const Screen& screen, int row, int column, std::string& said, std::string& counted) {
  // The colour is tested first because a guess still being typed has the field's colours and no
  // counts yet. A guess 012 with "2 1" beside it, four columns on, is said as "0 1 2: 2 right, 1
  // in place".
  if (screen.Foreground(row, column) != GuessColour) return false;
  const std::string guess = screen.Text(row, column, 3);
  const std::string counts = screen.Text(row, column + 4, 3);
  if (!std::isdigit(static_cast<unsigned char>(counts[0])) || counts[1] != ' ' ||
      !std::isdigit(static_cast<unsigned char>(counts[2]))) {
    return false;
  }
  counted = Counts(counts[0] - '0', counts[2] - '0');
  said = Spelled(guess) + ": " + counted;
  return true;
}

std::string PlayerName(const Screen& screen, int player) {
  return Trimmed(screen.Text(3, PlayerColumn(player), NameWidth));
}

// One column of the round screen: its scored guesses, and at its end the
// number it had.
void ReadColumn(const Screen& screen, Builder& out, int column, const std::string& who, bool computer,
                bool verbose, bool own) {
  for (int row = FirstAttemptRow; row < FirstAttemptRow + MaxAttempts; ++row) {
    std::string said;
    std::string counted;
    if (!ScoredGuess(screen, row, column, said, counted)) continue;
    // A guess just typed was heard key by key: its counts tell the news.
    out.Fact(who + ":" + std::to_string(row), said, computer, computer || verbose ? "" : counted);
    if (own) out.spoken.ownGuesses.push_back(said);
  }
  // The number and the lines around it start one column left of the guesses. Fewer than three
  // characters here means that this column's round is not over, and there is no end to report.
  const std::string number = Trimmed(screen.Text(HiddenNumberRow, column - 1, 3));
  if (number.size() != 3) return;
  const int attempts = screen.Number(AttemptLabelRow, column - 1 + 7);
  const std::string result = Trimmed(screen.Text(ResultRow, column - 1, 12));
  // Every guess shown being a scored one, the last one tells.
  std::string lastGuess;
  bool solved = false;
  // Rows are walked downwards, so the lowest guess in green is the one left in lastGuess.
  for (int row = FirstAttemptRow; row < FirstAttemptRow + MaxAttempts; ++row) {
    if (screen.Foreground(row, column) == GuessColour) lastGuess = screen.Text(row, column, 3);
  }
  // With no guess in green lastGuess stays empty and cannot equal a number of three characters, so
  // the column counts as not solved.
  solved = lastGuess == number;
  std::string said;
  std::string news;
  if (computer) {
    said = (solved ? "Me! solved it in " + std::to_string(attempts) : std::string("Me! did not solve it")) +
           "; the number was " + Spelled(number) + ".";
    // Solved, the number is the guess just heard.
    if (solved && !verbose) news = "Me! solved it in " + std::to_string(attempts) + ".";
  } else {
    if (verbose && !result.empty()) said = result + " ";
    said += "The number was " + Spelled(number) + "; " +
            (solved ? "solved in " + std::to_string(attempts) : std::string("not solved")) + ".";
    if (solved && !verbose) news = "Solved in " + std::to_string(attempts) + ".";
  }
  out.Fact(who + ":end", said, false, news);
}

bool RoundScreen(const Screen& screen) { return screen.Shows(PromptRow, 2, "Game") && screen.Shows(PromptRow, 15, "Round"); }

void ReadRoundScreen(const Screen& screen, Builder& out, bool verbose) {
  const int game = screen.Number(PromptRow, 6);
  const int round = screen.Number(PromptRow, 20);
  const bool computerPlays = screen.Shows(3, ComputerColumn, "Me!");
  std::string turn = verbose ? "Game " + std::to_string(game) + ", round " + std::to_string(round)
                             : "Round " + std::to_string(round);
  // Stays 0 when row 25 names no player. Number may also give -1, so the range is tested before
  // current is used to find a column.
  int current = 0;
  if (screen.Shows(PromptRow, 30, "Player")) {
    current = screen.Number(PromptRow, 37);
    const int players = screen.Number(PromptRow, 42);
    if (current >= 1 && current <= MaxPlayers) {
      // Gives, say, "Round 2. AB, player 1 of 2". A lone player's number is left out unless
      // verbose.
      turn += ". " + PlayerName(screen, current);
      if (players > 1 || verbose) turn += ", player " + std::to_string(current) + " of " + std::to_string(players);
    }
  }
  // The round and whose turn it is, together: either changing is news.
  if (!computerPlays) out.Fact("turn", turn + ".");
  if (current >= 1 && current <= MaxPlayers && !computerPlays) {
    ReadColumn(screen, out, PlayerColumn(current), "player" + std::to_string(current), false, verbose, true);
  }
  for (int player = 1; player <= MaxPlayers; ++player) {
    // The player whose turn it is was read above, ahead of the others, and must not be added
    // twice. While the computer plays nobody was, so all four columns are read here and its own
    // column comes last.
    if (player == current && !computerPlays) continue;
    const std::string name = PlayerName(screen, player);
    if (name.empty()) continue;
    ReadColumn(screen, out, PlayerColumn(player), "player" + std::to_string(player), false, verbose, false);
  }
  if (computerPlays) {
    out.Fact("me", turn + ". Me! is thinking.", true, "Me! is thinking.");
    ReadColumn(screen, out, ComputerColumn, "me", true, verbose, true);
  }
}

bool Scoreboard(const Screen& screen) { return screen.Shows(7, 31, "S c o r e b o a r d"); }

void ReadScoreboard(const Screen& screen, Builder& out) {
  std::string said = "Scoreboard: ";
  bool first = true;
  // Adds the name in row 9 with the score in row 15 of the same column. Unused columns have no
  // name and are passed over, and the flag keeps the commas between the names that are left.
  const auto add = [&](int column) {
    const std::string name = Trimmed(screen.Text(9, column, NameWidth));
    if (name.empty()) return;
    if (!first) said += ", ";
    first = false;
    said += name + " " + Trimmed(screen.Text(15, column, 6));
  };
  for (int player = 1; player <= MaxPlayers; ++player) add(PlayerColumn(player));
  add(ComputerColumn);
  const int games = screen.Number(19, 25);
  const int rounds = screen.Number(19, 75);
  said += "; " + Plural(games, "game", "games") + ", " + Plural(rounds, "round", "rounds") + ".";
  out.Fact("scoreboard", said);
}

bool MainMenu(const Screen& screen) {
  for (const MenuEntry& entry : MenuEntries) {
    if (!screen.Shows(entry.row, MenuColumn, entry.text)) return false;
  }
  return true;
}

void ReadMainMenu(const Screen& screen, Builder& out, bool verbose) {
  out.Fact("menu", verbose ? "Main menu: Play the Game, Instructions, Quit the Program. Up and Down choose, "
                             "Enter takes."
                           : "Menu: Play the Game, Instructions, Quit the Program; Up, Down, Enter.");
  int selected = 0;
  for (int k = 0; k < 3; ++k) {
    if (screen.Highlighted(MenuEntries[k].row, MenuColumn)) selected = k + 1;
  }
  // Without a highlighted item there is nothing to ask, and the index below would be -1.
  if (selected == 0) return;
  const std::string item(MenuEntries[selected - 1].text);
  out.Ask("menu", item + (verbose ? ", selected, " : ", ") + std::to_string(selected) + " of 3",
          "Up, Down, Enter", "The main menu, on " + item + ". Up and Down choose, Enter takes.");
}

// The set-up's answers so far, drawn over the menu.
void ReadSetUp(const Screen& screen, Builder& out, bool verbose) {
  // The answers were heard as they were typed.
  if (!verbose) return;
  // "How many players?" fills columns 34 to 50, so the answer starts at 51. Until one is typed
  // Number gives less than 1, and ReadQuestion asks the question instead.
  const int players = screen.Number(14, 51);
  if (screen.Shows(14, 34, "How many players?") && players >= 1) {
    out.Fact("players", Plural(players, "player", "players") + ".");
  }
  for (int i = 1; i <= MaxPlayers; ++i) {
    const int row = FirstNameRow + i - 1;
    // Colour 11 marks a name already entered. The one being typed is black on grey and is left to
    // ReadField.
    if (screen.Foreground(row, NameColumn) != 11) continue;
    const std::string name = Trimmed(screen.Text(row, NameColumn, NameWidth));
    if (!name.empty()) out.Fact("name" + std::to_string(i), "Player " + std::to_string(i) + ": " + name + ".");
  }
}

void AskYesNo(Builder& out, std::string key, const std::string& question, bool verbose) {
  out.Ask(std::move(key), question + (verbose ? " y or n: " : " "), "y or n", question + " Answer y or n.");
}

// The questions of the waits that are no field, the latest asked first.
void ReadQuestion(const Screen& screen, Builder& out, bool verbose) {
  // Answered questions can remain on the screen, so the order of these tests decides which one is
  // asked. A new prompt belongs above those that may still be showing when it appears.
  if (screen.Shows(PromptRow, 61, "Another Round?")) {
    AskYesNo(out, "another", "Another round?", verbose);
  } else if (screen.Shows(PromptRow, 64, "Press any key...") || screen.Shows(PromptRow, 34, "Press any key...") ||
             screen.Shows(PromptRow, 2, "Press any key to continue...")) {
    out.Ask("key", "Press any key.", "", "Any key goes on.");
  } else if (screen.Shows(21, 42, "Same hidden number for you & me?")) {
    AskYesNo(out, "same", "Same hidden number for you and me?", verbose);
  } else if (screen.Shows(17, 32, "Are you sure?")) {
    AskYesNo(out, "quit", "Quit: are you sure?", verbose);
  } else if (screen.Shows(6, 10, " mouse?")) {
    AskYesNo(out, "mouse", "Mouse support is active. Use the mouse?", verbose);
  } else {
    // The row of this question moves with the number of players, two below the last name: row 20
    // for one player, whose name is in row 18, and row 23 for four.
    for (int players = 1; players <= MaxPlayers; ++players) {
      if (screen.Shows(players + 19, 44, "Can I play, too?")) {
        AskYesNo(out, "join", "Can I play, too?", verbose);
        return;
      }
    }
    if (screen.Shows(14, 34, "How many players?") && screen.Number(14, 51) < 1) {
      out.Ask("players", verbose ? "How many players? 1 to 4: " : "How many players? ", "1 to 4",
              "How many players? Type 1, 2, 3 or 4.");
    }
  }
}

// The field the cursor stands in, if it is one of the game's.
bool ReadField(const Screen& screen, Builder& out, bool verbose) {
  const Pc::CursorState& cursor = screen.Cursor();
  // A visible cursor is not enough, since it may merely rest where printing ended; the cell under
  // it must also have a field's colours.
  if (!cursor.visible || !screen.Highlighted(cursor.row, cursor.column)) return false;
  SpokenScreen& spoken = out.spoken;
  spoken.field = true;
  spoken.fieldRow = cursor.row;
  // Rows 18 to 21 give players 1 to 4.
  const int nameRow = cursor.row - FirstNameRow + 1;
  if (cursor.column >= NameColumn && cursor.column < NameColumn + NameWidth && nameRow >= 1 &&
      nameRow <= MaxPlayers && !RoundScreen(screen)) {
    spoken.fieldColumn = NameColumn;
    spoken.fieldWidth = NameWidth;
    spoken.fieldTakesAnyText = true;
    spoken.fieldName = "Name of player " + std::to_string(nameRow);
    out.Ask("name" + std::to_string(nameRow), spoken.fieldName + ": ", "a name is needed",
            spoken.fieldName + ": type up to 8 characters, then Enter. " + std::string(FieldKeys));
    return true;
  }
  // Each guess field is three cells wide, so a cursor in columns 22 to 24 belongs to player 2, and
  // row 5 is attempt 1.
  for (int player = 1; player <= MaxPlayers; ++player) {
    const int column = PlayerColumn(player);
    if (cursor.column < column || cursor.column >= column + 3) continue;
    const int attempt = cursor.row - FirstAttemptRow + 1;
    spoken.fieldColumn = column;
    spoken.fieldWidth = 3;
    spoken.fieldName = PlayerName(screen, player) + ", guess " + std::to_string(attempt);
    // The turn said whose it is.
    const std::string question = verbose ? spoken.fieldName : "Guess " + std::to_string(attempt);
    // Player and attempt are both in the key, as in "guess2:3", so the next attempt counts as a
    // new question even for the same player.
    out.Ask("guess" + std::to_string(player) + ":" + std::to_string(attempt), question + ": ",
            "3 digits, no digit twice",
            spoken.fieldName + (verbose ? " of " + std::to_string(MaxAttempts) : std::string()) +
                ": type 3 digits, no digit twice, then Enter. " + std::string(FieldKeys));
    return true;
  }
  // The flag was set before the place was known. A highlighted cell in none of the fields takes it
  // back, and the caller goes on to ReadQuestion.
  spoken.field = false;
  return false;
}

}  // namespace

SpokenScreen ReadScreenAloud(const Pc::TextScreen& textScreen, bool verbose) {
  const Screen screen(textScreen);
  Builder out;
  ReadHeader(screen, out);
  if (RoundScreen(screen)) {
    ReadRoundScreen(screen, out, verbose);
  } else if (Scoreboard(screen)) {
    // The set-up is tested before the menu because it is drawn over it and menu items may still
    // show. The last branch reads rows 3 to 23, and a prompt in row 25 is left to ReadQuestion.
    ReadScoreboard(screen, out);
  } else if (screen.Shows(14, 34, "How many players?")) {
    ReadSetUp(screen, out, verbose);
  } else if (MainMenu(screen)) {
    ReadMainMenu(screen, out, verbose);
  } else if (!screen.Shows(4, 4, "Mouse support is available") && !screen.Shows(6, 10, " mouse?")) {
    // The instructions, and any screen of plain lines: each row as it
    // reads. The title's notice is about a mouse, which a listener does
    // not need to be told of.
    for (int row = HeaderRow + 2; row < PromptRow - 1; ++row) out.Fact("row" + std::to_string(row), screen.Row(row));
  }
  // The field goes first: a prompt answered earlier may still be on the screen and would otherwise
  // replace the field's question.
  if (!ReadField(screen, out, verbose)) ReadQuestion(screen, out, verbose);
  return out.spoken;
}

}  // namespace Zifferon
