// Small vocabulary shared by the whole program: flags, command numbers and
// window-show codes as the program's logic uses them.
#pragma once

using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Window show codes.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Dialog results and message-box answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
// The three answers of a Save / Discard / Cancel box: Save, Discard.
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// The third answer of a full server's box: wait for a slot, then join.
constexpr int IDRETRY = 4;

// Message-box styles.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
// Save, Discard and Cancel; answered with IDYES, IDNO or IDCANCEL.
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONWARNING = 0x30;
// With MB_OKCANCEL: the OK button reads "Join anyway".
constexpr unsigned MB_JOINANYWAY = 0x100;
// With MB_JOINANYWAY: a third button, "Join when a slot frees", answers IDRETRY.
constexpr unsigned MB_WAITFORSLOT = 0x200;

// The one cursor over the main window.
enum HCURSOR { HCURSOR_NONE = 0, HCURSOR_ARROW = 1, HCURSOR_BUSY = 2 };
