/*
 * Names the numbers that windows, dialogs and controls exchange: message codes, window and
 * extended style bits, getWindowLong indexes, key codes, show commands, dialog result ids and
 * dialog-code answers. It also defines the records some messages carry by pointer in lParam.
 * Nothing here runs: every value is a constexpr integer, and every struct is plain data with
 * zeroed defaults. Senders and receivers agree only through these numbers, and controls build
 * their own on top of them, as MenuBar.h does from msg::User.
 */
#pragma once

#include <cstdint>

#include "platform/ui/Types.h"

// The window messages, styles and codes of the platform, with their numbers (controls keep their
// own in their headers).
namespace zavro::ui {

namespace msg {
// getMessageUntil hands out Null when a modal loop ends without a real message, so a handler must
// expect it to carry nothing.
inline constexpr std::uint32_t Null = 0x0000;
inline constexpr std::uint32_t Create = 0x0001;
inline constexpr std::uint32_t Destroy = 0x0002;
inline constexpr std::uint32_t Move = 0x0003;
inline constexpr std::uint32_t Size = 0x0005;
inline constexpr std::uint32_t Activate = 0x0006;
inline constexpr std::uint32_t SetFocus = 0x0007;
inline constexpr std::uint32_t KillFocus = 0x0008;
inline constexpr std::uint32_t Enable = 0x000A;
inline constexpr std::uint32_t SetRedraw = 0x000B;
inline constexpr std::uint32_t SetText = 0x000C;
inline constexpr std::uint32_t GetText = 0x000D;
inline constexpr std::uint32_t GetTextLength = 0x000E;
inline constexpr std::uint32_t Paint = 0x000F;
inline constexpr std::uint32_t Close = 0x0010;
// getMessage answers false on this message, with the exit code in wParam.
inline constexpr std::uint32_t Quit = 0x0012;
inline constexpr std::uint32_t EraseBackground = 0x0014;
inline constexpr std::uint32_t SysColorChange = 0x0015;
inline constexpr std::uint32_t ShowWindow = 0x0018;
inline constexpr std::uint32_t SettingChange = 0x001A;
inline constexpr std::uint32_t CancelMode = 0x001F;
inline constexpr std::uint32_t SetCursor = 0x0020;
inline constexpr std::uint32_t NextDialogControl = 0x0028;
inline constexpr std::uint32_t DrawItem = 0x002B;
inline constexpr std::uint32_t MeasureItem = 0x002C;
inline constexpr std::uint32_t DeleteItem = 0x002D;
inline constexpr std::uint32_t SetFont = 0x0030;
inline constexpr std::uint32_t GetFont = 0x0031;
inline constexpr std::uint32_t WindowPosChanged = 0x0047;
inline constexpr std::uint32_t Notify = 0x004E;
inline constexpr std::uint32_t Help = 0x0053;
inline constexpr std::uint32_t ContextMenu = 0x007B;
inline constexpr std::uint32_t StyleChanged = 0x007D;
inline constexpr std::uint32_t SetIcon = 0x0080;
inline constexpr std::uint32_t NcPaint = 0x0085;
inline constexpr std::uint32_t GetDialogCode = 0x0087;
// KeyDown, KeyUp and Char are consecutive from 0x0100, so the three can be told from other
// messages by range.
inline constexpr std::uint32_t KeyDown = 0x0100;
inline constexpr std::uint32_t KeyUp = 0x0101;
inline constexpr std::uint32_t Char = 0x0102;
inline constexpr std::uint32_t InitDialog = 0x0110;
inline constexpr std::uint32_t Command = 0x0111;
inline constexpr std::uint32_t SysCommand = 0x0112;
inline constexpr std::uint32_t Timer = 0x0113;
inline constexpr std::uint32_t HScroll = 0x0114;
inline constexpr std::uint32_t VScroll = 0x0115;
inline constexpr std::uint32_t InitMenuPopup = 0x0117;
inline constexpr std::uint32_t MenuSelect = 0x011F;
inline constexpr std::uint32_t EnterIdle = 0x0121;
// There is one CtlColor message per control kind, consecutive from 0x0133 to 0x0138.
inline constexpr std::uint32_t CtlColorEdit = 0x0133;
inline constexpr std::uint32_t CtlColorListBox = 0x0134;
inline constexpr std::uint32_t CtlColorButton = 0x0135;
inline constexpr std::uint32_t CtlColorDialog = 0x0136;
inline constexpr std::uint32_t CtlColorScrollBar = 0x0137;
inline constexpr std::uint32_t CtlColorStatic = 0x0138;
// The pen messages are numbered from 0x0200, and their wParam carries mk:: flags.
inline constexpr std::uint32_t MouseMove = 0x0200;
inline constexpr std::uint32_t LButtonDown = 0x0201;
inline constexpr std::uint32_t LButtonUp = 0x0202;
inline constexpr std::uint32_t LButtonDoubleClick = 0x0203;
// For example, a high word of 240 is two notches.
inline constexpr std::uint32_t MouseWheel = 0x020A;  // wParam high word: the turn, 120 a notch
inline constexpr std::uint32_t CaptureChanged = 0x0215;
// Private to the window system: another program asks a top-level window to come forward.
inline constexpr std::uint32_t BringForward = 0x03E0;
// BringForward, at 0x03E0, sits out of numeric order but still below User. The clipboard and undo
// messages run consecutively from 0x0300 to 0x0304.
inline constexpr std::uint32_t Cut = 0x0300;
inline constexpr std::uint32_t Copy = 0x0301;
inline constexpr std::uint32_t Paste = 0x0302;
inline constexpr std::uint32_t Clear = 0x0303;
inline constexpr std::uint32_t Undo = 0x0304;
// Controls build their own messages on User (0x0400): menubar::GetMenu is User + 401 = 0x0591. App
// (0x8000) lies well above that range.
inline constexpr std::uint32_t User = 0x0400;
inline constexpr std::uint32_t App = 0x8000;
}  // namespace msg

// Window styles (GWL_STYLE) and extended styles (GWL_EXSTYLE).
namespace style {
// Overlapped is zero, so it adds no bit and masking cannot detect it. Popup and Child are the high
// bits that differ from it.
inline constexpr std::uint32_t Overlapped = 0x00000000;
inline constexpr std::uint32_t Popup = 0x80000000;
inline constexpr std::uint32_t Child = 0x40000000;
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t Disabled = 0x08000000;
inline constexpr std::uint32_t ClipSiblings = 0x04000000;
inline constexpr std::uint32_t ClipChildren = 0x02000000;
// Caption equals Border | DialogFrame (0x00800000 | 0x00400000). A test for Caption must compare
// the masked bits with Caption; a plain non-zero check would also match either bit alone.
inline constexpr std::uint32_t Caption = 0x00C00000;
inline constexpr std::uint32_t Border = 0x00800000;
inline constexpr std::uint32_t DialogFrame = 0x00400000;
inline constexpr std::uint32_t VScroll = 0x00200000;
inline constexpr std::uint32_t HScroll = 0x00100000;
inline constexpr std::uint32_t SysMenu = 0x00080000;
inline constexpr std::uint32_t Group = 0x00020000;
inline constexpr std::uint32_t TabStop = 0x00010000;
}  // namespace style

namespace exstyle {
inline constexpr std::uint32_t DialogModalFrame = 0x00000001;
inline constexpr std::uint32_t Topmost = 0x00000008;
// Siblings below show through (group boxes): it neither hides them nor takes their taps.
inline constexpr std::uint32_t Transparent = 0x00000020;
inline constexpr std::uint32_t ClientEdge = 0x00000200;
// With ControlParent, the dialog keyboard walks into a child's own controls, which is how property
// pages are reached.
inline constexpr std::uint32_t ControlParent = 0x00010000;
inline constexpr std::uint32_t NoActivate = 0x08000000;
}  // namespace exstyle

// Indexes of getWindowLong/setWindowLong.
namespace wl {
// Negative indexes address fields that every window has. The non-negative ones, from MessageResult
// on, are for dialog windows only and are spaced 4 apart.
inline constexpr int WindowProc = -4;
inline constexpr int Id = -12;
inline constexpr int Style = -16;
inline constexpr int ExStyle = -20;
inline constexpr int UserData = -21;
// Dialog windows only.
inline constexpr int MessageResult = 0;
inline constexpr int DialogProc = 4;
inline constexpr int DialogUser = 8;
}  // namespace wl

// Virtual-key codes.
namespace vk {
inline constexpr std::uint32_t Back = 0x08;
inline constexpr std::uint32_t Tab = 0x09;
inline constexpr std::uint32_t Return = 0x0D;
inline constexpr std::uint32_t Shift = 0x10;
inline constexpr std::uint32_t Control = 0x11;
inline constexpr std::uint32_t Menu = 0x12;
inline constexpr std::uint32_t Escape = 0x1B;
inline constexpr std::uint32_t Space = 0x20;
inline constexpr std::uint32_t Prior = 0x21;
inline constexpr std::uint32_t Next = 0x22;
inline constexpr std::uint32_t End = 0x23;
inline constexpr std::uint32_t Home = 0x24;
inline constexpr std::uint32_t Left = 0x25;
inline constexpr std::uint32_t Up = 0x26;
inline constexpr std::uint32_t Right = 0x27;
inline constexpr std::uint32_t Down = 0x28;
inline constexpr std::uint32_t Insert = 0x2D;
inline constexpr std::uint32_t Delete = 0x2E;
inline constexpr std::uint32_t Multiply = 0x6A;
inline constexpr std::uint32_t Add = 0x6B;
inline constexpr std::uint32_t Subtract = 0x6D;
// The function keys follow from F1 = 0x70: F2, F5 and F9 add 1, 4 and 8.
inline constexpr std::uint32_t F1 = 0x70;
inline constexpr std::uint32_t F2 = 0x71;
inline constexpr std::uint32_t F5 = 0x74;
inline constexpr std::uint32_t F9 = 0x78;
}  // namespace vk

// Show commands.
namespace sw {
// ShowNoActivate (4) is listed after Show (5); only the values matter, not the order.
inline constexpr int Hide = 0;
inline constexpr int ShowNormal = 1;
inline constexpr int Show = 5;
inline constexpr int ShowNoActivate = 4;
inline constexpr int Maximize = 3;
}  // namespace sw

// Standard command ids of dialogs and message boxes.
namespace id {
// The ids are numbered from 1, so a result of 0 matches none of them.
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace id

// Answers to msg::GetDialogCode.
namespace dlgc {
// These are bits to be or-ed together: a control that wants both arrows and characters answers
// WantArrows | WantChars = 0x0081.
inline constexpr LResult WantArrows = 0x0001;
inline constexpr LResult WantTab = 0x0002;
inline constexpr LResult WantAllKeys = 0x0004;
inline constexpr LResult HasSetSel = 0x0008;
inline constexpr LResult DefPushButton = 0x0010;
inline constexpr LResult UndefPushButton = 0x0020;
inline constexpr LResult RadioButton = 0x0040;
inline constexpr LResult WantChars = 0x0080;
inline constexpr LResult Static = 0x0100;
inline constexpr LResult Button = 0x2000;
}  // namespace dlgc

// Pen and key flags in the wParam of pen messages.
namespace mk {
inline constexpr WParam LButton = 0x0001;  // the pen touches the screen
}  // namespace mk

// msg::Size kinds and msg::Activate states.
inline constexpr WParam kSizeRestored = 0;
// kActive is 1 and kInactive is 0, so a plain non-zero test on wParam tells the two apart.
inline constexpr WParam kActive = 1;
inline constexpr WParam kInactive = 0;

// The lParam of msg::StyleChanged (wParam the wl:: index that changed).
struct StyleChange {
    // XOR of oldStyle and newStyle gives the bits that changed: 0x10000000 ^ 0x18000000 =
    // 0x08000000, the Disabled bit.
    std::uint32_t oldStyle = 0;
    std::uint32_t newStyle = 0;
};

// The head of every msg::Notify record.
struct NotifyHeader {
    // A record such as PageNotify begins with this header. A receiver reads code through lParam
    // first and only then treats lParam as the larger record that code calls for.
    WindowHandle from = kNoWindow;
    std::uintptr_t idFrom = 0;
    std::uint32_t code = 0;
};

// Common notification codes of msg::Notify.
namespace nm {
// Negative codes are stored unsigned, so -2 becomes 0xFFFFFFFE and they cannot meet small positive
// codes. The psn:: codes continue the scheme from -200 down.
inline constexpr std::uint32_t Click = static_cast<std::uint32_t>(-2);
inline constexpr std::uint32_t DoubleClick = static_cast<std::uint32_t>(-3);
inline constexpr std::uint32_t Return = static_cast<std::uint32_t>(-4);
inline constexpr std::uint32_t SetFocus = static_cast<std::uint32_t>(-7);
inline constexpr std::uint32_t KillFocus = static_cast<std::uint32_t>(-8);
}  // namespace nm

// The record of msg::DrawItem for owner-drawn controls and menu items.
struct DrawItemRecord {
    std::uint32_t controlType = 0;  // odt::
    std::uint32_t controlId = 0;
    std::uint32_t itemId = 0;
    std::uint32_t itemAction = 0;
    std::uint32_t itemState = 0;
    WindowHandle item = kNoWindow;
    // Writing class DeviceContext* here also declares DeviceContext in zavro::ui, so no include is
    // needed for it.
    class DeviceContext* dc = nullptr;
    Rect rect;
    std::uintptr_t itemData = 0;
};

// MeasureItemRecord is the sizing counterpart of DrawItemRecord and shares its controlType,
// controlId, itemId and itemData fields. Its width and height start at zero.
struct MeasureItemRecord {
    std::uint32_t controlType = 0;
    std::uint32_t controlId = 0;
    std::uint32_t itemId = 0;
    std::uint32_t itemWidth = 0;
    std::uint32_t itemHeight = 0;
    std::uintptr_t itemData = 0;
};

namespace odt {
// Control kinds start at 1, so a zeroed record names none of them.
inline constexpr std::uint32_t Menu = 1;
inline constexpr std::uint32_t ListBox = 2;
inline constexpr std::uint32_t ComboBox = 3;
inline constexpr std::uint32_t Button = 4;
inline constexpr std::uint32_t Static = 5;
}  // namespace odt

namespace ods {
// These are state bits to be combined: a selected item that has focus is Selected | Focus =
// 0x0011.
inline constexpr std::uint32_t Selected = 0x0001;
inline constexpr std::uint32_t Grayed = 0x0002;
inline constexpr std::uint32_t Disabled = 0x0004;
inline constexpr std::uint32_t Checked = 0x0008;
inline constexpr std::uint32_t Focus = 0x0010;
}  // namespace ods

namespace oda {
// These action bits combine in the same way: DrawEntire | Select = 0x0003.
inline constexpr std::uint32_t DrawEntire = 0x0001;
inline constexpr std::uint32_t Select = 0x0002;
inline constexpr std::uint32_t Focus = 0x0004;
}  // namespace oda

}  // namespace zavro::ui
