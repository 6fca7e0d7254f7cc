/*
 * Fills the PC's program folder with program images and update files, then registers the language
 * modules with the machine. installDesktop creates the folder first, because the writeFile
 * overloads only open files inside it. The update files are fixed text or bytes computed from
 * their position, so each installation gets the same ones.
 */
#include "kit/desktop_installation.h"

#include <string>
#include <string_view>
#include <vector>

#include "desktop/desktop_program.h"
#include "desktop/desktop_resources.h"
#include "infoquery/info_query_program.h"
#include "lock/lock_program.h"
#include "sim/machines/program_image.h"

namespace kit {

namespace {

using sim::machines::LibraryImage;
using sim::machines::Machine;
using sim::machines::makeProgramImage;

const LibraryImage kLanguageModules[] = {
    {u"OSStringENU.dll", {}, &desktop::kOSStringENU},
    {u"OSStringDEU.dll", {}, &desktop::kOSStringDEU},
};

// The instruction file as delivered; the installer appends its lines to it.
constexpr std::string_view kInstructionBase = "[Update]\r\nImage=NFCNAND.bin\r\nVersion=5.2.0";
// A firmware image in the microcontroller's hex record form.
constexpr std::string_view kFirmware =
    ":10000000214601360121470136007EFE09D2190140\r\n:00000001FF\r\n";

// Made once per host process: every simulation's PC gets the same image, and a run that builds
// many simulations (the fuzz targets, the chaos runs) should not pay for it each time.
const std::vector<std::uint8_t>& osImage() {
    // The first call builds the image; later calls return a reference to the same bytes, valid
    // until the process ends.
    static const std::vector<std::uint8_t> image = [] {
        std::vector<std::uint8_t> bytes(kInstalledOsImageSize);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // i * 7 repeats every 256 bytes, and i / 262144 adds the block number, so no two
            // blocks are equal: the six blocks start with the bytes 0 to 5.
            bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 262144) & 0xFF);
        }
        return bytes;
    }();
    return image;
}

std::vector<std::uint8_t> cabinet() {
    // The view stops before the literal's terminator, so the head is 11 bytes and the whole
    // cabinet 11 + 4096 = 4107.
    const std::string_view head = "TALVIK-CAB\x01";
    std::vector<std::uint8_t> bytes(head.begin(), head.end());
    for (int i = 0; i < 4096; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i * 13));
    }
    return bytes;
}

// Creates or replaces one file. The name is appended directly, so the folder constant has to end
// in a separator. If the file cannot be opened it is left out and nothing is reported.
void writeFile(Machine& pc, std::u16string_view name, std::span<const std::uint8_t> bytes) {
    const std::u16string path =
        std::u16string(desktop::kDesktopProgramFolder) + std::u16string(name);
    std::unique_ptr<sim::fs::OpenFile> file;
    if (pc.files().open(path, platform::kGenericWrite, 0, platform::kCreateAlways, &file,
                        nullptr) != platform::kErrorSuccess) {
        return;
    }
    std::uint32_t written = 0;
    file->write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written);
}

void writeFile(Machine& pc, std::u16string_view name, std::string_view text) {
    // Only the characters are written, without a terminator. The view need only live for this
    // call, so a temporary image string will do.
    writeFile(pc, name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

void installDesktop(Machine& pc) {
    std::u16string folder(desktop::kDesktopProgramFolder);
    // Drops the trailing separator that writeFile relies on; createDirectory gets the bare folder
    // path.
    folder.pop_back();
    pc.files().createDirectory(folder);
    writeFile(pc, u"TalvikDesktop.exe", makeProgramImage(desktop::kDesktopProgramId));
    writeFile(pc, u"TalvikInfoQuery.exe", makeProgramImage(infoquery::kInfoQueryProgramId));
    writeFile(pc, u"TalvikLock.exe", makeProgramImage(lock::kLockProgramId));
    writeFile(pc, u"QXUpdate.txt", kInstructionBase);
    writeFile(pc, u"pic.HEX", kFirmware);
    writeFile(pc, u"Codewick.CAB", cabinet());
    writeFile(pc, u"NFCNAND.bin", osImage());
    for (const LibraryImage& module : kLanguageModules) {
        pc.addLibrary(module);
    }
}

}  // namespace kit
