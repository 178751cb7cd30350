#include "registry/RegFileStatus.h"

#include "platform/text/Format.h"

namespace zavro::registryfolders {

WStringView regFileMessage(std::uint32_t id) noexcept {
    switch (id) {
        case ids::WriteError:
            return u"Ошибка записи в файл";
        case ids::OpenRegFileError:
            return u"Ошибка открытия файла разделов Реестра.";
        case ids::NotARegFile:
            return u"Указанный файл не является файлом разделов Реестра";
        case ids::ImportDone:
            return u"Файл разделов Реестра успешно имопртирован.";
        case ids::CannotSetValue:
            return u"Невозможно установить новое значение.";
        case ids::CannotCreateKey:
            return u"Ошибка создания раздела: %s";
        case ids::CannotOpenSelectedKey:
            return u"Невозможно открыть выделенный раздел.";
        case ids::UnknownExportError:
            return u"Неизвестная ошибка экспорта Реестра.";
        default:
            return {};
    }
}

WString regFileText(const RegFileStatus& status) {
    return text::format(regFileMessage(status.messageId), status.detail);
}

}  // namespace zavro::registryfolders
