/*
 * Runs the modal dialogs that edit one registry value or create a new one. modifyValue and
 * newValue fill an EditorState, and run picks the template for its kind and hands the state's
 * address to procedure, which attaches a DialogState referring to it for later messages. On OK,
 * accept turns the fields into bytes through dataOfFields, writes them with the key's setValue and
 * sets written. The dialog ends with Ok only then, so callers learn whether the registry changed.
 * The DWORD field keeps its current base in the state, and the binary kind needs its editor
 * control registered before the dialog opens.
 */
#include "ValueEditors.h"

#include <memory>

#include "BinaryBuffer.h"
#include "BinaryEditor.h"
#include "OwnerTitle.h"
#include "RegistryResources.h"
#include "ValueFields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "registry/ValueText.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::registryfolders {

namespace {

namespace control = ids::control;
namespace dialog = ids::dialog;

// Character limits placed on the name field and, for the string kind, on the data field;
// modifyValue refuses strings longer than kStringChars before any dialog opens.
constexpr std::size_t kNameChars = 254;
constexpr std::size_t kStringChars = 2046;

// Shared by the entry points, the dialog procedure and its helpers for one dialog run, so key must
// stay valid until run returns. type is what setValue writes. hex is the DWORD field's current
// base; it starts as hexadecimal to match the initial hex text and radio button. written is set
// only after a successful write.
struct EditorState {
    const registry::Key* key = nullptr;
    ValueKind kind = ValueKind::String;
    registry::ValueType type = registry::type::Sz;
    WString name;  // of the value modified; empty for a new one
    bool modifying = false;
    bool promptModify = false;
    WString initialText;
    std::vector<std::byte> initialData;  // of the binary editor
    bool hex = true;
    bool written = false;
};

// The dialog's hold on the caller's state.
struct DialogState final : ui::WindowState {
    explicit DialogState(EditorState& state) noexcept : state(state) {}
    EditorState& state;
};

// Loads both texts from resources and returns the button chosen, which accept uses to read the
// answer to the modify question.
int message(ui::WindowHandle dialog, std::uint32_t text, std::uint32_t title, std::uint32_t flags) {
    return ui::messageBox(dialog, support::loadText(text), support::loadText(title), flags);
}

// The DWORD's byte order: a big-endian DWORD is shown and stored as the list shows it.
std::uint32_t dwordOfValue(registry::ValueType type, std::span<const std::byte> data) {
    // If dwordOf yields 0x11223344, a big-endian value gives 0x44332211; every other type passes
    // through unchanged.
    const std::uint32_t little = dwordOf(data);
    if (type != registry::type::DwordBigEndian)
        return little;
    return (little >> 24) | ((little >> 8) & 0xFF00) | ((little << 8) & 0xFF0000) | (little << 24);
}

// Inverse of dwordOfValue: byte i takes bits 8*i upward, or bits 8*(3-i) for big-endian, so
// 0x11223344 is stored as 44 33 22 11, or 11 22 33 44 when big-endian.
std::vector<std::byte> dwordData(registry::ValueType type, std::uint32_t value) {
    std::vector<std::byte> data(4);
    for (int i = 0; i < 4; ++i) {
        const int shift = type == registry::type::DwordBigEndian ? 8 * (3 - i) : 8 * i;
        data[static_cast<std::size_t>(i)] = static_cast<std::byte>((value >> shift) & 0xFF);
    }
    return data;
}

// A modified value gets the modify title whatever its kind; a new one gets its kind's title, and
// String falls through to the string title.
std::uint32_t titleOf(const EditorState& state) {
    if (state.modifying)
        return ids::ModifyTitle;
    switch (state.kind) {
        case ValueKind::Dword:
            return ids::NewDwordTitle;
        case ValueKind::Binary:
            return ids::NewBinaryTitle;
        case ValueKind::MultiString:
            return ids::NewMultiStringTitle;
        case ValueKind::String:
            break;
    }
    return ids::NewStringTitle;
}

// Runs before the DialogState is attached. The DWORD field starts in hex with room for 8 digits,
// matching state.hex's default. A modified value's name is shown but disabled, and the binary kind
// gets its bytes through the editor control instead of as text.
void initialise(ui::WindowHandle dialog, EditorState& state) {
    ui::sendDialogItemMessage(dialog, control::Name, ui::edit::msg::LimitText, kNameChars);
    if (state.kind == ValueKind::String)
        ui::sendDialogItemMessage(dialog, control::Data, ui::edit::msg::LimitText, kStringChars);
    if (state.kind == ValueKind::Dword) {
        ui::checkRadioButton(dialog, control::Hex, control::Dec, control::Hex);
        ui::sendDialogItemMessage(dialog, control::Data, ui::edit::msg::LimitText, 8);
    }
    if (state.kind == ValueKind::Binary)
        setBinaryEditorData(ui::getDialogItem(dialog, control::Data), state.initialData);
    if (state.modifying) {
        ui::setDialogItemText(dialog, control::Name, state.name);
        ui::enableWindow(ui::getDialogItem(dialog, control::Name), false);
    }
    ui::setWindowText(dialog, support::loadText(titleOf(state)));
    if (state.kind != ValueKind::Binary)
        ui::setDialogItemText(dialog, control::Data, state.initialText);
}

// The base changed: the value is shown in the other one, and the field takes its length.
void switchBase(ui::WindowHandle dialog, EditorState& state, bool hex) {
    // Clicking the radio button that is already checked changes nothing.
    if (hex == state.hex)
        return;
    // The text is read in the old base, and an empty field counts as 0; if it cannot be read it
    // stays as typed, and only the base and the limit change.
    const auto value = parseDword(ui::getDialogItemText(dialog, control::Data), state.hex, true);
    state.hex = hex;
    // Ten decimal digits cover 4294967295, and eight hex digits cover FFFFFFFF.
    ui::sendDialogItemMessage(dialog, control::Data, ui::edit::msg::LimitText, hex ? 8 : 10);
    if (value)
        ui::setDialogItemText(dialog, control::Data, dwordText(*value, hex));
}

// The data the fields make; nothing (after saying why) when they cannot be stored.
std::optional<std::vector<std::byte>> dataOfFields(ui::WindowHandle dialog,
                                                   const EditorState& state) {
    const WString text = ui::getDialogItemText(dialog, control::Data);
    switch (state.kind) {
        case ValueKind::String:
            return stringData(text);
        case ValueKind::Dword: {
            // An empty DWORD field stores 0 for a new value but is rejected when modifying.
            const auto value = parseDword(text, state.hex, !state.modifying);
            if (!value) {
                message(dialog, ids::InvalidDword, ids::Title,
                        ui::mb::Ok | ui::mb::IconExclamation);
                return std::nullopt;
            }
            return dwordData(state.type, *value);
        }
        case ValueKind::MultiString: {
            bool dropped = false;
            std::vector<std::byte> data = multiStringData(text, dropped);
            // Dropped empty lines are only reported; the data without them is still returned and
            // stored.
            if (dropped)
                message(dialog, ids::EmptyLinesRemoved, ids::Title,
                        ui::mb::Ok | ui::mb::IconExclamation);
            return data;
        }
        case ValueKind::Binary: {
            std::vector<std::byte> data =
                binaryEditorData(ui::getDialogItem(dialog, control::Data));
            // A new value made without data holds a zero DWORD's four bytes.
            if (data.empty() && !state.modifying)
                data.resize(4);
            return data;
        }
    }
    // Reached only for a kind outside the enum's four values.
    return std::nullopt;
}

// True when the dialog may close.
bool accept(ui::WindowHandle dialog, EditorState& state) {
    // A modified value's name comes from the state, since its field is disabled.
    const WString name =
        state.modifying ? state.name : ui::getDialogItemText(dialog, control::Name);
    if (!state.modifying && name.empty()) {
        message(dialog, ids::NoValueName, ids::Title, ui::mb::Ok | ui::mb::IconExclamation);
        return false;
    }
    // The data is built before the question, so invalid input is reported and the dialog kept open
    // without asking anything.
    const auto data = dataOfFields(dialog, state);
    if (!data)
        return false;
    if (state.modifying && state.promptModify) {
        const int answer =
            message(dialog, ids::ModifyQuestion, ids::Title,
                    ui::mb::YesNoCancel | ui::mb::IconExclamation | ui::mb::DefButton2);
        // Cancel keeps the dialog open. No closes it with written still false, so it ends as
        // Cancel and nothing is stored. Only Yes goes on to write.
        if (answer == ui::id::Cancel)
            return false;
        if (answer != ui::id::Yes)
            return true;
    }
    // A new value may not replace an existing one of the same name, while modifying overwrites the
    // value's own data.
    if (!state.modifying && state.key->queryValue(name)) {
        message(dialog, ids::ValueNameExists, ids::ErrorTitle, ui::mb::Ok | ui::mb::IconHand);
        return false;
    }
    // After a failed write the dialog stays open, so the user can retry or cancel.
    if (!state.key->setValue(name, state.type, *data)) {
        message(dialog, state.modifying ? ids::CannotSetValue : ids::CannotCreateValue,
                ids::ErrorTitle, ui::mb::Ok | ui::mb::IconHand);
        return false;
    }
    state.written = true;
    return true;
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        // lParam is the EditorState address that run passed to dialogBox; the DialogState attached
        // below refers to it for all later messages.
        auto* state = reinterpret_cast<EditorState*>(lParam);
        initialise(dialog, *state);
        ui::setDialogState(dialog, std::make_unique<DialogState>(*state));
        // Returning 1 for a new value leaves the initial focus to the dialog's default.
        if (!state->modifying)
            return 1;
        // The name is fixed: the pen and the keys start in the value.
        ui::setFocus(ui::getDialogItem(dialog, control::Data));
        return 0;
    }
    // Messages that arrive before the state is attached, and every message other than a command,
    // get 0.
    auto* held = ui::dialogStateOf<DialogState>(dialog);
    if (message != ui::msg::Command || !held)
        return 0;
    EditorState* state = &held->state;
    // The command's low word is the control id.
    switch (static_cast<int>(wParam & 0xFFFF)) {
        case control::Hex:
        case control::Dec:
            switchBase(dialog, *state, (wParam & 0xFFFF) == control::Hex);
            return 1;
        case ui::id::Ok:
            // accept returning true with written still false means No was answered to the modify
            // question, so the dialog ends as Cancel.
            if (accept(dialog, *state))
                ui::endDialog(dialog, state->written ? ui::id::Ok : ui::id::Cancel);
            return 1;
        case ui::id::Cancel:
            ui::endDialog(dialog, ui::id::Cancel);
            return 1;
        default:
            return 0;
    }
}

// Each kind has its own dialog template, and String is also the fallback.
std::uint32_t templateOf(ValueKind kind) noexcept {
    switch (kind) {
        case ValueKind::Dword:
            return dialog::Dword;
        case ValueKind::MultiString:
            return dialog::MultiString;
        case ValueKind::Binary:
            return dialog::Binary;
        case ValueKind::String:
            break;
    }
    return dialog::String;
}

bool run(ui::WindowHandle owner, EditorState& state) {
    // The binary template's editor control must be registered before the dialog is created; if
    // registration fails, no dialog opens.
    if (state.kind == ValueKind::Binary && !registerBinaryEditor())
        return false;
    const OwnerTitle title(owner, support::loadText(titleOf(state)));
    // True only when procedure ended the dialog with Ok, which it does only after a write.
    return ui::dialogBox(support::textModule(), templateOf(state.kind), owner, &procedure,
                         reinterpret_cast<ui::LParam>(&state)) == ui::id::Ok;
}

}  // namespace

bool modifyValue(ui::WindowHandle owner, const RegistryItem& value, bool promptModify) noexcept {
    // Any exception thrown while preparing or running the dialog becomes false, since the function
    // is noexcept.
    try {
        namespace t = registry::type;
        EditorState state;
        state.modifying = true;
        state.promptModify = promptModify;
        // The value's own type is kept, so setValue writes back ExpandSz, Link, big-endian and
        // other types as they were.
        state.type = value.valueType;
        state.name = WString(valueNameOf(value));
        const std::span<const std::byte> data = dataOf(value);
        switch (value.valueType) {
            case t::Sz:
            case t::ExpandSz:
            case t::Link:
                state.kind = ValueKind::String;
                state.initialText = textOf(data);
                // Text longer than the data field's limit is refused before any dialog opens.
                if (state.initialText.size() > kStringChars) {
                    message(owner, ids::TooLongToEdit, ids::Title,
                            ui::mb::Ok | ui::mb::IconExclamation);
                    return false;
                }
                break;
            case t::Dword:
            case t::DwordBigEndian:
                state.kind = ValueKind::Dword;
                // Shown in hex, matching state.hex's default and the checked Hex button.
                state.initialText = dwordText(dwordOfValue(value.valueType, data), true);
                break;
            case t::MultiSz:
                state.kind = ValueKind::MultiString;
                state.initialText = multiStringLines(data);
                break;
            default:
                // Binary data and types of their own are never rewritten as text.
                state.kind = ValueKind::Binary;
                // Data beyond the binary buffer's capacity is refused rather than shown in part.
                if (data.size() > BinaryBuffer::kMaxBytes) {
                    message(owner, ids::TooLongToEdit, ids::Title,
                            ui::mb::Ok | ui::mb::IconExclamation);
                    return false;
                }
                state.initialData.assign(data.begin(), data.end());
                break;
        }
        // state.key points into this key, so it must outlive run; the value is left alone when the
        // key cannot be opened.
        auto key = openKeyOf(value);
        if (!key)
            return false;
        state.key = &*key;
        return run(owner, state);
    } catch (...) {
        return false;
    }
}

bool newValue(ui::WindowHandle owner, const registry::Key& key, ValueKind kind) noexcept {
    try {
        EditorState state;
        state.kind = kind;
        state.key = &key;
        // The kind picks the stored type, with String and any other kind storing Sz; the name
        // stays empty, so the dialog asks for it.
        state.type = kind == ValueKind::Dword         ? registry::type::Dword
                     : kind == ValueKind::MultiString ? registry::type::MultiSz
                     : kind == ValueKind::Binary      ? registry::type::Binary
                                                      : registry::type::Sz;
        return run(owner, state);
    } catch (...) {
        return false;
    }
}

}  // namespace zavro::registryfolders
