#pragma once

#include <cstdint>

// The numbers of CipherFiles.rc: dialog templates, their controls and the texts the code loads.
namespace zavro::crypt {

namespace dialog {
inline constexpr std::uint32_t Decrypt = 3850;
inline constexpr std::uint32_t EncryptPortrait = 3851;
inline constexpr std::uint32_t EncryptLandscape = 3852;
inline constexpr std::uint32_t Settings = 3853;
}  // namespace dialog

namespace control {
inline constexpr int Password = 3860;
inline constexpr int Confirmation = 3861;
inline constexpr int DeleteSource = 3862;
inline constexpr int SettingsButton = 3863;
inline constexpr int AlgorithmLine = 3864;
inline constexpr int Provider = 3865;
inline constexpr int Algorithm = 3866;
}  // namespace control

namespace strings {
inline constexpr std::uint32_t Error = 711;
inline constexpr std::uint32_t PasswordMismatch = 3871;
inline constexpr std::uint32_t AlgorithmLine = 3877;     // "Algorithm \"%s\"\n%d-bit encryption"
inline constexpr std::uint32_t AlgorithmEntry = 3878;    // " (%d bit encryption)"
inline constexpr std::uint32_t CompatibilityQuestion = 3879;
inline constexpr std::uint32_t CompatibilityTitle = 3880;
}  // namespace strings

}  // namespace zavro::crypt
