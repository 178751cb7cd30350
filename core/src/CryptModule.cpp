/*
 * Finds and loads the encryption module registered under "Crypting" and resolves its entry points
 * into a CryptModule. cryptModuleInstalled only checks that the registered file exists; load also
 * loads the library and requires all eight functions.
 */
#include "core/CryptModule.h"

#include "ModuleRegistry.h"
#include "platform/fs/Attributes.h"

namespace zavro::core {

bool cryptModuleInstalled() {
    const auto path = registeredLibrary(u"Crypting");
    return path && fs::getAttributes(*path).ok();
}

Result<CryptModule> CryptModule::load() {
    const auto path = registeredLibrary(u"Crypting");
    if (!path || !fs::getAttributes(*path))
        return Failure{err::ModuleNotFound};
    // ZTRY hands back a load failure as it is; the library stays in the module, so the function
    // pointers remain valid while the module lives.
    CryptModule module(ZTRY(sys::Library::loadInstalled(*path)));
    const sys::Library& library = module.m_library;
    module.getPasswordDlg = library.findFunction<GetPasswordDlg>("ZCryptGetPasswordDlg");
    module.getErrString = library.findFunction<GetErrString>("ZCryptGetErrString");
    module.setEncryptionPath = library.findFunction<SetPath>("ZCryptSetEncryptionPath");
    module.setDecryptionPath = library.findFunction<SetPath>("ZCryptSetDecryptionPath");
    module.encryptFile = library.findFunction<CryptFile>("ZCryptEncryptFile");
    module.decryptFile = library.findFunction<CryptFile>("ZCryptDecryptFile");
    module.create = library.findFunction<Create>("ZCryptCreate");
    module.destroy = library.findFunction<Destroy>("ZCryptDestroy");
    // Any one function missing fails the whole load with ModuleNotFound.
    if (!module.getPasswordDlg || !module.getErrString || !module.setEncryptionPath ||
        !module.setDecryptionPath || !module.encryptFile || !module.decryptFile || !module.create ||
        !module.destroy) {
        return Failure{err::ModuleNotFound};
    }
    return module;
}

}  // namespace zavro::core
