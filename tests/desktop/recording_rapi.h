/*
 * Sits between the desktop's link code and a working platform::Rapi. Every override hands its
 * arguments to the wrapped API unchanged and returns that API's own result; a few also note
 * something in the public fields, which a test reads directly. Writes, status values and
 * uninitialisations are noted before the call is passed on, so they show what was attempted even
 * when the wrapped API then fails. The notes pile up over the object's life, and nothing here
 * clears them.
 */
#pragma once
// A remote API that passes every call on to the real one and remembers what the desktop's code
// asked of it: the update-status values it set, the uninitialisations, and the sizes of the
// writes. It changes nothing, so what reaches the handheld is what the code did.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "contracts/update_status.h"
#include "platform/rapi.h"

namespace desktop::testing {

// The notes are plain fields without a lock, so calls must not come from several threads at once.
class RecordingRapi final : public platform::Rapi {
public:
    // Keeps a reference and takes no ownership: the wrapped API must outlive this object.
    explicit RecordingRapi(platform::Rapi& real) : real_(real) {}

    std::vector<std::uint32_t> statusValues;  // "DesktopUpdate" values set, in order
    std::vector<std::uint32_t> writeSizes;    // bytes of each CeWriteFile
    // Counts calls, whether or not they succeed and whether or not an initialisation came before.
    std::uint32_t uninits = 0;
    // Holds the latest result only. It starts as 0, which is also S_OK, so a zero alone does not
    // prove that CeRapiInitEx was called.
    std::int32_t lastInitResult = 0;

    // The result noted is that of the call itself. With RAPI the connection completes later, and
    // its outcome arrives through the event and the result field in `init`, which are not noted
    // here.
    std::int32_t CeRapiInitEx(platform::rapi::RapiInit* init) override {
        lastInitResult = real_.CeRapiInitEx(init);
        return lastInitResult;
    }
    std::int32_t CeRapiUninit() override {
        ++uninits;
        return real_.CeRapiUninit();
    }
    // The recorder makes no remote calls of its own, so the error the caller gets here still
    // belongs to the caller's last call.
    std::uint32_t CeGetLastError() override { return real_.CeGetLastError(); }
    platform::Handle CeCreateFile(const char16_t* path, std::uint32_t access,
                                  std::uint32_t shareMode, const void* security,
                                  std::uint32_t disposition, std::uint32_t attributes,
                                  platform::Handle templateFile) override {
        return real_.CeCreateFile(path, access, shareMode, security, disposition, attributes,
                                  templateFile);
    }
    bool CeWriteFile(platform::Handle file, const void* buffer, std::uint32_t toWrite,
                     std::uint32_t* written, void* overlapped) override {
        // Notes the size asked for, not what comes back in `written`: a write of 10 bytes that
        // stores fewer, or fails, is still listed as 10.
        writeSizes.push_back(toWrite);
        return real_.CeWriteFile(file, buffer, toWrite, written, overlapped);
    }
    bool CeReadFile(platform::Handle file, void* buffer, std::uint32_t toRead, std::uint32_t* read,
                    void* overlapped) override {
        return real_.CeReadFile(file, buffer, toRead, read, overlapped);
    }
    bool CeCloseHandle(platform::Handle object) override { return real_.CeCloseHandle(object); }
    bool CeCreateProcess(const char16_t* applicationName, const char16_t* commandLine,
                         const void* processAttributes, const void* threadAttributes,
                         bool inheritHandles, std::uint32_t creationFlags, void* environment,
                         const char16_t* currentDirectory, void* startupInfo,
                         platform::rapi::ProcessInformation* information) override {
        return real_.CeCreateProcess(applicationName, commandLine, processAttributes,
                                     threadAttributes, inheritHandles, creationFlags, environment,
                                     currentDirectory, startupInfo, information);
    }
    std::uint32_t CeRegOpenKeyEx(platform::RegKey key, const char16_t* subKey,
                                 std::uint32_t options, std::uint32_t access,
                                 platform::RegKey* result) override {
        return real_.CeRegOpenKeyEx(key, subKey, options, access, result);
    }
    std::uint32_t CeRegCreateKeyEx(platform::RegKey key, const char16_t* subKey,
                                   std::uint32_t reserved, const char16_t* className,
                                   std::uint32_t options, std::uint32_t access,
                                   const void* security, platform::RegKey* result,
                                   std::uint32_t* disposition) override {
        return real_.CeRegCreateKeyEx(key, subKey, reserved, className, options, access, security,
                                      result, disposition);
    }
    std::uint32_t CeRegQueryValueEx(platform::RegKey key, const char16_t* name,
                                    std::uint32_t* reserved, std::uint32_t* type,
                                    std::uint8_t* data, std::uint32_t* size) override {
        return real_.CeRegQueryValueEx(key, name, reserved, type, data, size);
    }
    std::uint32_t CeRegSetValueEx(platform::RegKey key, const char16_t* name,
                                  std::uint32_t reserved, std::uint32_t type,
                                  const std::uint8_t* data, std::uint32_t size) override {
        // The null test must come first, because a std::u16string cannot be built from a null
        // pointer, and a null name is legal: it means the key's default value. Neither the key nor
        // the type is looked at, so any four-byte value of this name is noted. Other sizes are
        // passed on without a note.
        if (name != nullptr && std::u16string(name) == contracts::kDesktopUpdateValue &&
            size == 4) {
            std::uint32_t value = 0;
            // `data` is a byte pointer with no promise of alignment, so the number is copied out
            // rather than read through a cast.
            std::memcpy(&value, data, sizeof value);
            statusValues.push_back(value);
        }
        return real_.CeRegSetValueEx(key, name, reserved, type, data, size);
    }
    // A deletion leaves no mark in statusValues, so the last value there need not be one the
    // handheld still holds.
    std::uint32_t CeRegDeleteValue(platform::RegKey key, const char16_t* name) override {
        return real_.CeRegDeleteValue(key, name);
    }
    std::uint32_t CeRegCloseKey(platform::RegKey key) override { return real_.CeRegCloseKey(key); }

private:
    platform::Rapi& real_;
};

}  // namespace desktop::testing
