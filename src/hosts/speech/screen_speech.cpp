#include "hosts/speech/screen_speech.h"

#include <algorithm>
#include <cctype>

#include "pc/cp437.h"

namespace Hosts::Speech {

namespace {

constexpr int Rows = Pc::TextScreen::Rows;
constexpr int Columns = Pc::TextScreen::Columns;
// Changes this many blank cells apart or fewer are said as one.
constexpr int JoinGapCells = 3;
// A run of at least this many letters with a blank between each is a word
// set spaced out ("S c o r e b o a r d").
constexpr std::size_t SpacedWordLetters = 4;

// Shading (176-178), the box-drawing characters (179-218) and the blocks
// (219-223) draw; they say nothing. So do the PC's two blanks, 0 and 255.
bool Furniture(std::uint8_t code) { return (code >= 176 && code <= 223) || code == 0 || code == 255; }

// The character a listener is told of a cell: a blank for furniture and
// for text in its own background's colour, which the PC shows as nothing.
std::uint8_t SaidCharacter(const Pc::Cell& cell) {
  if (Furniture(cell.character) || cell.Foreground() == cell.Background()) return ' ';
  return cell.character;
}

// Black on white: the menu's highlight and every input field.
bool Highlighted(const Pc::Cell& cell) { return cell.Foreground() == 0 && cell.Background() == 7; }

enum class Change { None, Look, Text };

Change ChangeOf(const Pc::Cell& before, const Pc::Cell& after) {
  if (SaidCharacter(before) != SaidCharacter(after)) return Change::Text;
  if (Highlighted(before) != Highlighted(after)) return Change::Look;
  if (SaidCharacter(after) != ' ' && before.attribute != after.attribute) return Change::Look;
  return Change::None;
}

struct RowCells {
  std::array<std::uint8_t, Columns> said{};
  std::array<bool, Columns> highlighted{};
  std::array<Change, Columns> change{};

  bool Blank(int column) const { return said[column] == ' '; }
  // Whether the cell belongs to the words around it: a character, part of
  // a highlight, or a single blank between two characters.
  bool Joins(int column) const {
    if (column < 0 || column >= Columns) return false;
    if (!Blank(column) || highlighted[column]) return true;
    return column > 0 && column + 1 < Columns && !Blank(column - 1) && !Blank(column + 1) &&
           !highlighted[column - 1] && !highlighted[column + 1];
  }
};

struct Span {
  int first = 0;
  int last = 0;  // inclusive
};

// Widens a span to its whole words, the words tied to them, and whole
// highlights.
Span Widened(const RowCells& row, Span span) {
  while (row.Joins(span.first - 1)) --span.first;
  while (row.Joins(span.last + 1)) ++span.last;
  return span;
}

// Blanks run together, none at either end.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Words set with a blank between their letters, as words.
std::string SpacedWordsJoined(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  const auto letter = [](const std::string& word) {
    return word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0]));
  };
  std::string out;
  for (std::size_t i = 0; i < words.size();) {
    std::size_t run = i;
    while (run < words.size() && letter(words[run])) ++run;
    if (!out.empty()) out += ' ';
    if (run - i >= SpacedWordLetters) {
      for (std::size_t j = i; j < run; ++j) out += words[j];
      i = run;
    } else {
      out += words[i];
      ++i;
    }
  }
  return out;
}

std::string SpanText(const RowCells& row, const Span& span) {
  std::string text;
  bool inHighlight = false;
  std::string highlight;
  const auto closeHighlight = [&] {
    const std::string inner = Squeezed(highlight);
    text += " [" + (inner.empty() ? std::string(" ") : inner) + "] ";
    highlight.clear();
    inHighlight = false;
  };
  for (int column = span.first; column <= span.last; ++column) {
    if (row.highlighted[column] != inHighlight) {
      if (inHighlight) closeHighlight();
      inHighlight = row.highlighted[column];
    }
    std::string& into = inHighlight ? highlight : text;
    into += Pc::Cp437ToUtf8(row.said[column]);
  }
  if (inHighlight) closeHighlight();
  return Squeezed(text);
}

// The line said of one row, "" for none.
std::string RowLine(const RowCells& row) {
  std::vector<Span> spans;
  for (int column = 0; column < Columns; ++column) {
    if (row.change[column] == Change::None) continue;
    if (!spans.empty() && column - spans.back().last - 1 <= JoinGapCells) {
      spans.back().last = column;
    } else {
      spans.push_back(Span{column, column});
    }
  }
  std::vector<Span> widened;
  for (const Span& span : spans) {
    const Span wide = Widened(row, span);
    if (!widened.empty() && wide.first <= widened.back().last + 1) {
      widened.back().last = std::max(widened.back().last, wide.last);
    } else {
      widened.push_back(wide);
    }
  }
  std::string line;
  for (const Span& span : widened) {
    bool worthSaying = false;
    for (int column = span.first; column <= span.last; ++column) {
      worthSaying = worthSaying || row.change[column] == Change::Text || row.highlighted[column];
    }
    if (!worthSaying) continue;
    const std::string text = SpanText(row, span);
    if (text.empty()) continue;
    if (!line.empty()) line += ' ';
    line += text;
  }
  return SpacedWordsJoined(line);
}

RowCells RowOf(const ScreenCells& screen, int row) {
  RowCells cells;
  for (int column = 0; column < Columns; ++column) {
    const Pc::Cell& cell = screen[static_cast<std::size_t>(row * Columns + column)];
    cells.said[column] = SaidCharacter(cell);
    cells.highlighted[column] = Highlighted(cell);
  }
  return cells;
}

}  // namespace

ScreenCells BlankCells() {
  ScreenCells cells;
  cells.fill(Pc::Cell{});
  return cells;
}

ScreenCells CellsOf(const Pc::TextScreen& screen) {
  ScreenCells cells;
  for (int row = 1; row <= Rows; ++row) {
    for (int column = 1; column <= Columns; ++column) {
      cells[static_cast<std::size_t>((row - 1) * Columns + column - 1)] = screen.At(row, column);
    }
  }
  return cells;
}

std::vector<std::string> ChangedLines(const ScreenCells& before, const ScreenCells& after) {
  std::vector<std::string> lines;
  for (int row = 0; row < Rows; ++row) {
    RowCells cells = RowOf(after, row);
    for (int column = 0; column < Columns; ++column) {
      const auto index = static_cast<std::size_t>(row * Columns + column);
      cells.change[column] = ChangeOf(before[index], after[index]);
    }
    std::string line = RowLine(cells);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> ScreenLines(const ScreenCells& screen) {
  std::vector<std::string> lines;
  for (int row = 0; row < Rows; ++row) {
    RowCells cells = RowOf(screen, row);
    for (int column = 0; column < Columns; ++column) {
      const bool shows = !cells.Blank(column) || cells.highlighted[column];
      cells.change[column] = shows ? Change::Text : Change::None;
    }
    std::string line = RowLine(cells);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> Narrator::Changes(const Pc::TextScreen& screen) {
  ScreenCells now = CellsOf(screen);
  std::vector<std::string> lines = ChangedLines(heard, now);
  heard = now;
  return lines;
}

}  // namespace Hosts::Speech
