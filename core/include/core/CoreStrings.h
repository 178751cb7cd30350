/*
 * Gives names to the numeric ids of the core's texts, so code asks for a text by constant rather
 * than by bare number. Most are single ids, grouped under short headings by the part of the core
 * that shows them. A few head a run of consecutive ids, one per list column, so a column index is
 * added to the constant; the runs and the single ids around them must not overlap. All ids shown
 * are distinct, and two of them (710 and 711) lie far below the 43xx to 46xx block that holds the
 * rest.
 */
#pragma once

#include <cstdint>

// Numbers of the core's texts.
namespace zavro::core::strings {

// CopyOfNumbered sits right after the column run (4309 to 4313), one past its last id.
inline constexpr std::uint32_t CopyOf = 4306;          // "Копия"
inline constexpr std::uint32_t CopyOfNumbered = 4314;  // "Копия (%d)"
// Heads five consecutive ids, 4309 to 4313, one per column in the order listed; this matches the
// five columns (0 to 4) the column provider describes, so no other text may take an id in that
// run.
inline constexpr std::uint32_t ColumnName = 4309;      // to 4313: name, size, time, attribute, type
inline constexpr std::uint32_t MyDevice = 4315;
inline constexpr std::uint32_t MyNetwork = 4316;
// Two runs of five that meet with no gap: SortShort covers 4350 to 4354 and SortLong 4355 to 4359,
// each in the same column order as ColumnName; ConfirmDeleteFiles (4349) and PressYesToContinue
// (4361) sit just outside them.
inline constexpr std::uint32_t SortShort = 4350;  // to 4354: "by name" ...
inline constexpr std::uint32_t SortLong = 4355;   // to 4359: "sort by name" ...
inline constexpr std::uint32_t UnknownError = 4456;
inline constexpr std::uint32_t RecycleBin = 4479;
// Warning and Error are the only ids below the 43xx block, and they are adjacent.
inline constexpr std::uint32_t Warning = 710;
inline constexpr std::uint32_t Error = 711;  // "ОШИБКА"
// NewFolderName is one below the start of the column run, so the run cannot grow downward without
// a clash.
inline constexpr std::uint32_t NewFolderName = 4308;
inline constexpr std::uint32_t LabelFrom = 4317;
inline constexpr std::uint32_t LabelTo = 4318;
inline constexpr std::uint32_t LabelDelete = 4319;
inline constexpr std::uint32_t StatusDelete = 4320;
inline constexpr std::uint32_t StatusCopy = 4321;
inline constexpr std::uint32_t StatusMove = 4322;
inline constexpr std::uint32_t LabelEncrypt = 4325;
inline constexpr std::uint32_t LabelDecrypt = 4326;
inline constexpr std::uint32_t StatusEncrypt = 4327;
inline constexpr std::uint32_t StatusDecrypt = 4328;
inline constexpr std::uint32_t EncryptionMenu = 4341;
inline constexpr std::uint32_t OperationFailed = 4348;
inline constexpr std::uint32_t PressYesToContinue = 4361;
inline constexpr std::uint32_t CannotEncrypt = 4366;
inline constexpr std::uint32_t CannotDecrypt = 4367;
inline constexpr std::uint32_t CannotRename = 4368;
inline constexpr std::uint32_t CannotMakeShortcut = 4375;
inline constexpr std::uint32_t NameEmpty = 4379;
inline constexpr std::uint32_t NameInvalid = 4380;
inline constexpr std::uint32_t EncryptedCount = 4381;
inline constexpr std::uint32_t DecryptedCount = 4382;
inline constexpr std::uint32_t EncryptSkipped = 4383;
inline constexpr std::uint32_t DecryptSkipped = 4384;
inline constexpr std::uint32_t CryptModuleMissing = 4442;
inline constexpr std::uint32_t FormatWarning = 4457;
inline constexpr std::uint32_t ArchiveMenu = 4462;
inline constexpr std::uint32_t FormatFailed = 4463;
inline constexpr std::uint32_t MultipleFiles = 4477;
inline constexpr std::uint32_t EmptyBinQuestion = 4482;
inline constexpr std::uint32_t NotAvailable = 4490;
// SearchingDevices (4464) is listed after ids in the 4470s and 4490s; the order of the lines here
// says nothing about the order of the numbers.
inline constexpr std::uint32_t SearchingDevices = 4464;
inline constexpr std::uint32_t CannotConnectObex = 4466;
inline constexpr std::uint32_t StatusSend = 4468;
inline constexpr std::uint32_t CannotReceive = 4469;
inline constexpr std::uint32_t SendFailed = 4474;  // the file's name
inline constexpr std::uint32_t BluetoothOffQuestion = 4478;
inline constexpr std::uint32_t FormatNotHere = 4491;
inline constexpr std::uint32_t Percent = 4492;
// The network neighbourhood.
inline constexpr std::uint32_t NetworkNeedsNewerPlatform = 4347;
// The neighbourhood's ids fill 4376 to 4378 and 4385 to 4389; 4379 to 4384 between them belong to
// the name and encryption texts above.
inline constexpr std::uint32_t CannotDisconnectDrive = 4376;
inline constexpr std::uint32_t CannotConnectDrive = 4377;
inline constexpr std::uint32_t CannotConnectShare = 4378;
inline constexpr std::uint32_t InvalidAddress = 4385;
inline constexpr std::uint32_t InvalidMask = 4386;
inline constexpr std::uint32_t LargeSubnet = 4387;
inline constexpr std::uint32_t AddressColumn = 4388;
inline constexpr std::uint32_t MaskColumn = 4389;
// The file dialogs.
inline constexpr std::uint32_t MainMemory = 4329;
inline constexpr std::uint32_t ConfirmDeleteFolder = 4331;
inline constexpr std::uint32_t NoFileChosen = 4334;
inline constexpr std::uint32_t NameFieldEmpty = 4343;
inline constexpr std::uint32_t ConfirmOverwrite = 4345;
inline constexpr std::uint32_t ConfirmDeleteFiles = 4349;
// The system information sheet.
inline constexpr std::uint32_t Charging = 4305;  // "Заряд"
// The sheet's ids after Charging run without a gap from 4620 to 4624.
inline constexpr std::uint32_t StorageMemory = 4620;
inline constexpr std::uint32_t ProgramMemory = 4621;
inline constexpr std::uint32_t MainBattery = 4622;
inline constexpr std::uint32_t BackupBattery = 4623;
inline constexpr std::uint32_t SystemInformation = 4624;
// The folder bar's menu.
inline constexpr std::uint32_t AllFolders = 4500;        // "Все Папки"
// The folder bar's menu texts run without a gap from 4500 to 4504.
inline constexpr std::uint32_t NoFolders = 4501;         // "Нет"
inline constexpr std::uint32_t MoreFolders = 4502;       // "Больше Папок"
inline constexpr std::uint32_t AddRemoveFolders = 4503;  // "Добавить/Удалить"
inline constexpr std::uint32_t DeviceFolders = 4504;     // "Все Папки Устройства"

}  // namespace zavro::core::strings
