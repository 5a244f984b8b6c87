/*
 * Turns SDL's keyboard reports into the PC's keys: a constant table pairs scancodes with places,
 * the mask of held modifiers becomes three flags, and a small state machine tells a tap of Num
 * Lock from a hold. The two lookups keep no state, while NumLockKey relies on seeing presses and
 * releases in the order they came. WindowHost gives each press to Pressed before looking up its
 * place, and queues Num Lock itself when Released returns true, since the table has no row for
 * that key.
 */
#include "hosts/window/window_keys.h"

namespace Hosts {

namespace {

namespace Scan = Pc::ScanCode;
using Pc::KeyPlace;

// Two keys may share a make code and differ only through Grey: the keypad's 7 gives Home, the
// separate Home key gives Grey(Home).
struct PlaceEntry {
  SDL_Scancode scancode;
  KeyPlace place;
};

// SDL's scancodes are the USB keyboard's usages; the PC's make codes of the
// same places. Comments only where the two keyboards differ.
constexpr PlaceEntry Places[] = {
    {SDL_SCANCODE_ESCAPE, {Scan::Esc}},
    {SDL_SCANCODE_1, {Scan::Digit1}}, {SDL_SCANCODE_2, {Scan::Digit2}}, {SDL_SCANCODE_3, {Scan::Digit3}},
    {SDL_SCANCODE_4, {Scan::Digit4}}, {SDL_SCANCODE_5, {Scan::Digit5}}, {SDL_SCANCODE_6, {Scan::Digit6}},
    {SDL_SCANCODE_7, {Scan::Digit7}}, {SDL_SCANCODE_8, {Scan::Digit8}}, {SDL_SCANCODE_9, {Scan::Digit9}},
    {SDL_SCANCODE_0, {Scan::Digit0}}, {SDL_SCANCODE_MINUS, {Scan::Minus}}, {SDL_SCANCODE_EQUALS, {Scan::Equals}},
    {SDL_SCANCODE_BACKSPACE, {Scan::Backspace}}, {SDL_SCANCODE_TAB, {Scan::Tab}},
    {SDL_SCANCODE_Q, {Scan::Q}}, {SDL_SCANCODE_W, {Scan::W}}, {SDL_SCANCODE_E, {Scan::E}},
    {SDL_SCANCODE_R, {Scan::R}}, {SDL_SCANCODE_T, {Scan::T}}, {SDL_SCANCODE_Y, {Scan::Y}},
    {SDL_SCANCODE_U, {Scan::U}}, {SDL_SCANCODE_I, {Scan::I}}, {SDL_SCANCODE_O, {Scan::O}},
    {SDL_SCANCODE_P, {Scan::P}}, {SDL_SCANCODE_LEFTBRACKET, {Scan::LeftBracket}},
    {SDL_SCANCODE_RIGHTBRACKET, {Scan::RightBracket}}, {SDL_SCANCODE_RETURN, {Scan::Enter}},
    {SDL_SCANCODE_A, {Scan::A}}, {SDL_SCANCODE_S, {Scan::S}}, {SDL_SCANCODE_D, {Scan::D}},
    {SDL_SCANCODE_F, {Scan::F}}, {SDL_SCANCODE_G, {Scan::G}}, {SDL_SCANCODE_H, {Scan::H}},
    {SDL_SCANCODE_J, {Scan::J}}, {SDL_SCANCODE_K, {Scan::K}}, {SDL_SCANCODE_L, {Scan::L}},
    {SDL_SCANCODE_SEMICOLON, {Scan::Semicolon}}, {SDL_SCANCODE_APOSTROPHE, {Scan::Apostrophe}},
    {SDL_SCANCODE_GRAVE, {Scan::Backquote}}, {SDL_SCANCODE_BACKSLASH, {Scan::Backslash}},
    {SDL_SCANCODE_Z, {Scan::Z}}, {SDL_SCANCODE_X, {Scan::X}}, {SDL_SCANCODE_C, {Scan::C}},
    {SDL_SCANCODE_V, {Scan::V}}, {SDL_SCANCODE_B, {Scan::B}}, {SDL_SCANCODE_N, {Scan::N}},
    {SDL_SCANCODE_M, {Scan::M}}, {SDL_SCANCODE_COMMA, {Scan::Comma}}, {SDL_SCANCODE_PERIOD, {Scan::Period}},
    {SDL_SCANCODE_SLASH, {Scan::Slash}}, {SDL_SCANCODE_SPACE, {Scan::Space}},
    // The key beside the left Shift outside the US.
    {SDL_SCANCODE_NONUSBACKSLASH, {Scan::SecondBackslash}},
    {SDL_SCANCODE_CAPSLOCK, Pc::Place::CapsLock}, {SDL_SCANCODE_SCROLLLOCK, Pc::Place::ScrollLock},
    {SDL_SCANCODE_F1, {Scan::F1}}, {SDL_SCANCODE_F2, {Scan::F1 + 1}}, {SDL_SCANCODE_F3, {Scan::F1 + 2}},
    {SDL_SCANCODE_F4, {Scan::F1 + 3}}, {SDL_SCANCODE_F5, {Scan::F1 + 4}}, {SDL_SCANCODE_F6, {Scan::F1 + 5}},
    {SDL_SCANCODE_F7, {Scan::F1 + 6}}, {SDL_SCANCODE_F8, {Scan::F1 + 7}}, {SDL_SCANCODE_F9, {Scan::F1 + 8}},
    {SDL_SCANCODE_F10, {Scan::F10}}, {SDL_SCANCODE_F11, Pc::Place::F11}, {SDL_SCANCODE_F12, Pc::Place::F12},
    {SDL_SCANCODE_KP_7, {Scan::Home}}, {SDL_SCANCODE_KP_8, {Scan::Up}}, {SDL_SCANCODE_KP_9, {Scan::PageUp}},
    {SDL_SCANCODE_KP_MINUS, {Scan::KeypadMinus}}, {SDL_SCANCODE_KP_4, {Scan::Left}},
    {SDL_SCANCODE_KP_5, {Scan::KeypadCentre}}, {SDL_SCANCODE_KP_6, {Scan::Right}},
    {SDL_SCANCODE_KP_PLUS, {Scan::KeypadPlus}}, {SDL_SCANCODE_KP_1, {Scan::End}}, {SDL_SCANCODE_KP_2, {Scan::Down}},
    {SDL_SCANCODE_KP_3, {Scan::PageDown}}, {SDL_SCANCODE_KP_0, {Scan::Insert}},
    {SDL_SCANCODE_KP_PERIOD, {Scan::Delete}}, {SDL_SCANCODE_KP_MULTIPLY, {Scan::KeypadStar}},
    {SDL_SCANCODE_KP_DIVIDE, Pc::Place::Grey(Scan::Slash)}, {SDL_SCANCODE_KP_ENTER, Pc::Place::Grey(Scan::Enter)},
    {SDL_SCANCODE_HOME, Pc::Place::Grey(Scan::Home)}, {SDL_SCANCODE_UP, Pc::Place::Grey(Scan::Up)},
    {SDL_SCANCODE_PAGEUP, Pc::Place::Grey(Scan::PageUp)}, {SDL_SCANCODE_LEFT, Pc::Place::Grey(Scan::Left)},
    {SDL_SCANCODE_RIGHT, Pc::Place::Grey(Scan::Right)}, {SDL_SCANCODE_END, Pc::Place::Grey(Scan::End)},
    {SDL_SCANCODE_DOWN, Pc::Place::Grey(Scan::Down)}, {SDL_SCANCODE_PAGEDOWN, Pc::Place::Grey(Scan::PageDown)},
    {SDL_SCANCODE_INSERT, Pc::Place::Grey(Scan::Insert)}, {SDL_SCANCODE_DELETE, Pc::Place::Grey(Scan::Delete)},
};

}  // namespace

// Searches from the top and takes the first match, so a second row for the same scancode would
// never be reached. For a key without a row, TakeKeyPress queues nothing.
std::optional<KeyPlace> PlaceOfScancode(SDL_Scancode scancode) {
  for (const PlaceEntry& entry : Places) {
    if (entry.scancode == scancode) return entry.place;
  }
  return std::nullopt;
}

// SDL's KMOD masks cover the left and the right key, so either one sets its flag. Lock bits in the
// mask are dropped.
Pc::Modifiers ModifiersOf(Uint16 modifiers) {
  return Pc::Modifiers{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0};
}

void NumLockKey::Pressed(SDL_Scancode scancode) {
  if (scancode != SDL_SCANCODE_NUMLOCKCLEAR) {
    // Also set while Num Lock is up, which does no harm: the next press of Num Lock clears it.
    otherKeyPressed = true;
  } else if (!down) {
    // Only the first press starts a tap. A repeat of the held key must not clear otherKeyPressed:
    // Num Lock down, keypad 7, Num Lock repeated, then released still has to return false.
    down = true;
    otherKeyPressed = false;
  }
}

bool NumLockKey::Released(SDL_Scancode scancode) {
  // A release whose press was not seen here is no tap.
  if (scancode != SDL_SCANCODE_NUMLOCKCLEAR || !down) return false;
  down = false;
  return !otherKeyPressed;
}

}  // namespace Hosts
