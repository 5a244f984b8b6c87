// Writes cells onto an ANSI terminal in few bytes: only the cells that
// differ from what it shows, the cheapest cursor move between them (or the
// cells between written again where that is shorter), one SGR for every
// change of colours and none for colours already in force, runs of blanks
// as erase-characters where shorter. Knows what the terminal shows from
// what it wrote; Forget starts afresh.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hosts {

// The colours of a cell, by PC colour 0-15 each; bold where the terminal's
// bright colours are its bold ones.
struct Pen {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool bold = false;
  bool operator==(const Pen&) const = default;
};

// The SGR parameters of each PC colour, as foreground and as background.
struct PenParameters {
  std::array<std::string, 16> foreground;
  std::array<std::string, 16> background;
};

class CellWriter {
 public:
  // backColorErase: erased cells take the background in force (the
  // terminal's bce), so that blanks may be erased rather than written.
  CellWriter(PenParameters parameters, bool backColorErase);

  // The terminal's size; what it shows is unknown afterwards.
  void Resize(int rows, int columns);
  // The next Flush clears the whole terminal in the pen's background first,
  // and knows nothing of the pen or the cursor before it.
  void ClearAll(Pen pen);

  // A cell to show, 0-based; the glyph is its UTF-8, one column wide.
  // Cells outside the size are left out.
  void Put(int y, int x, std::string_view glyph, Pen pen);
  // Blanks from a cell rightwards.
  void Fill(int y, int x, int length, Pen pen);

  // The bytes that bring the terminal to show what was put, the cursor left
  // on the cell given (or anywhere). What is put from then on is compared
  // with it.
  std::string Flush(std::optional<std::pair<int, int>> cursor);

 private:
  struct Cell {
    std::array<char, 4> glyph{};  // UTF-8, NUL-padded
    Pen pen;
    bool known = false;
    bool Blank() const { return glyph[0] == ' ' && glyph[1] == '\0'; }
    // Blanks show their background only.
    bool Looks(const Cell& other) const {
      if (!known || !other.known) return false;
      if (Blank() && other.Blank()) return pen.background == other.pen.background;
      return glyph == other.glyph && pen == other.pen;
    }
  };

  std::size_t Index(int y, int x) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + x; }
  void MoveTo(int y, int x, std::string& out);
  // Sets the pen a cell needs: for a blank, its background alone.
  void SetPen(const Cell& cell, std::string& out);
  void WriteCell(int y, int x, std::string& out);
  // The steps of Flush: the whole terminal erased, if asked for; then row by
  // row each cell that differs from what the terminal shows, as a run of
  // blanks erased where that is shorter, or reached and written.
  void EraseEverything(std::string& out);
  void FlushRow(int y, std::string& out);
  bool Differs(int y, int x) const;
  // The blanks erased from a cell on, where the terminal erases in the
  // background in force and that is shorter; how many, or 0.
  int EraseBlanksFrom(int y, int x, std::string& out);
  // The cursor brought to a cell: moved, or the cells between written again.
  void ReachCell(int y, int x, std::string& out);

  PenParameters parameters;
  bool backColorErase;
  int rows = 0;
  int columns = 0;
  std::vector<Cell> shown;   // what the terminal shows
  std::vector<Cell> wanted;  // what it is to show
  int firstPutRow = 0;  // the rows put since the last Flush: [first, last)
  int lastPutRow = 0;
  std::optional<Pen> clearWith;
  std::optional<Pen> pen;  // in force on the terminal
  std::optional<std::pair<int, int>> at;  // the terminal's cursor, where known
};

}  // namespace Hosts
