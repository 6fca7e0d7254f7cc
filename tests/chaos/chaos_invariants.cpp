/*
 * Judges the state a chaos run ends in and describes each mismatch as a line of text.
 * checkEndOfRun starts from the problems the world already holds and appends those of every check,
 * so one failure does not hide another. The typed text gets the closest look: it is walked side by
 * side with the delivered barcodes from one interruption to the next, strictly between
 * interruptions and leniently inside them. The other checks read files, processes and status
 * writes from the world.
 */
#include "tests/chaos/chaos_invariants.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "desktop/desktop_program.h"
#include "sim/link/rapi_service.h"

namespace chaos {

namespace {

constexpr char16_t kLastUserPath[] = u"\\Program Files\\Codewick\\LastUser.cfg";
constexpr std::uint32_t kStatusComplete = 500;

// A short, readable form of typed text for a report.
std::string shown(std::string_view text) {
    // At most 80 bytes are quoted, with dots before the closing quote when more follow. A carriage
    // return is spelled out so that it cannot break up the report line.
    std::string out = "\"";
    for (char c : text.substr(0, 80)) {
        out += c == '\r' ? std::string("\\r") : std::string(1, c);
    }
    return out + (text.size() > 80 ? "...\"" : "\"");
}

// Joins the half-open range [from, to), stopping at the end of the list if `to` lies beyond it. An
// empty range gives an empty string.
std::string joined(const std::vector<std::string>& pieces, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < pieces.size(); ++i) {
        out += pieces[i];
    }
    return out;
}

// The stretch typed[typedFrom, typedTo) must be the barcodes delivered[from, to), whole.
void checkWhole(std::vector<std::string>& problems, const std::vector<std::string>& delivered,
                std::size_t from, std::size_t to, std::string_view typed) {
    const std::string expected = joined(delivered, from, to);
    if (typed != expected) {
        // With both ends given, mismatch stops at the end of the shorter text. If one text merely
        // breaks off early, `at` is therefore its length, and both substr calls below stay in
        // range.
        const auto differs =
            std::mismatch(typed.begin(), typed.end(), expected.begin(), expected.end());
        const auto at = static_cast<std::size_t>(differs.first - typed.begin());
        // The report begins up to 20 bytes before the difference: at byte 50 it quotes from 30, at
        // byte 5 from 0. Barcodes are counted from 1 there, so the range [2, 5) reads as 3 to 5.
        const std::size_t context = at < 20 ? 0 : at - 20;
        problems.push_back("typed " + std::to_string(typed.size()) + " bytes where the engine " +
                           "handed over " + std::to_string(expected.size()) + " (barcodes " +
                           std::to_string(from + 1) + " to " + std::to_string(to) +
                           "); from byte " + std::to_string(context) + " typed " +
                           shown(typed.substr(context)) + ", handed over " +
                           shown(std::string_view(expected).substr(context)));
    }
}

}  // namespace

// Takes the interruptions in order and without overlap, since each strict stretch runs from the
// end of one cut to the start of the next. Say AB, CD and EF were delivered, and a cut covers
// barcode index 1 and typed bytes [2, 3). Then "ABCEF" passes: AB is whole, C begins CD, and EF is
// whole again. "ABDEF" fails, because D is not how CD begins.
std::vector<std::string> checkTyped(const std::vector<std::string>& delivered,
                                    const std::string& typed,
                                    const std::vector<ChaosWorld::Interruption>& interruptions) {
    std::vector<std::string> problems;
    std::size_t barcode = 0;
    std::size_t position = 0;
    for (const ChaosWorld::Interruption& cut : interruptions) {
        checkWhole(problems, delivered, barcode, cut.deliveredFrom,
                   std::string_view(typed).substr(position, cut.typedFrom - position));
        const std::string handedOver = joined(delivered, cut.deliveredFrom, cut.deliveredTo);
        const std::string_view part =
            std::string_view(typed).substr(cut.typedFrom, cut.typedTo - cut.typedFrom);
        // Only a beginning of the joined barcodes passes, so typing may break off but not skip
        // ahead. An empty part passes; one longer than what was handed over fails.
        if (handedOver.compare(0, part.size(), part) != 0) {
            problems.push_back("typed " + shown(part) + " around a kill, which is no part of " +
                               shown(handedOver));
        }
        barcode = cut.deliveredTo;
        position = cut.typedTo;
    }
    // The stretch after the last cut, or the whole text when there was none. substr throws for a
    // start past the end, hence the min.
    checkWhole(problems, delivered, barcode, delivered.size(),
               std::string_view(typed).substr(std::min(position, typed.size())));
    return problems;
}

std::vector<std::string> checkLastUser(
    ChaosWorld& world, const std::vector<codewick::settings::SettingsRecord>& allowed) {
    const auto file = world.handheldFiles().readFile(kLastUserPath);
    if (!file) {
        return {"LastUser.cfg is gone"};
    }
    // The size is settled first because the comparisons below read as many bytes from a record as
    // the file has.
    if (file->size() != codewick::settings::kSettingsRecordSize) {
        return {"LastUser.cfg holds " + std::to_string(file->size()) +
                " bytes, not a whole record"};
    }
    for (const auto& record : allowed) {
        if (std::equal(file->begin(), file->end(), record.bytes.begin())) {
            return {};
        }
    }
    // With no records named, a file of the right size is enough. Returning here also keeps
    // allowed.front() below from being called on an empty list.
    if (allowed.empty()) {
        return {};
    }
    std::string differs;
    for (std::size_t i = 0; i < file->size(); ++i) {
        // The differences are listed against the first allowed record only. An entry 0x1F=3/7 says
        // that byte 31 is 3 in the file and 7 in that record.
        if ((*file)[i] != allowed.front().bytes[i]) {
            char entry[32];
            std::snprintf(entry, sizeof entry, " 0x%02zX=%u/%u", i, (*file)[i],
                          allowed.front().bytes[i]);
            differs += entry;
        }
    }
    return {"LastUser.cfg is none of the " + std::to_string(allowed.size()) +
            " records it may hold; offset=file/record:" + differs};
}

std::vector<std::string> checkProcesses(ChaosWorld& world) {
    std::vector<std::string> problems;
    auto& scheduler = world.sim().scheduler();
    // The scheduler's lists are read once, outside the loop over machines, so that a crash or
    // misuse is not reported twice.
    for (const std::string& crash : scheduler.crashes()) {
        problems.push_back("crash: " + crash);
    }
    for (const std::string& misuse : scheduler.misuse()) {
        problems.push_back("misuse: " + misuse);
    }
    for (sim::machines::Machine* machine : {&world.handheld(), &world.pc()}) {
        for (const auto& process : machine->processes()) {
            // A process still running may yet close its handles, and a terminated one had no
            // chance to, so only those that ended by themselves are held to account.
            if (!process->ended() || process->terminated()) {
                continue;
            }
            const std::string who = machine->name() + " " + process->name() + " (process " +
                                    std::to_string(process->id()) + ")";
            // The remote library's connection event stays until the process ends.
            char libraryEvent[16];
            // The trailing space makes the prefix match cover the whole handle number. The text
            // takes 11 characters and its terminator, which fits the 16 bytes.
            std::snprintf(
                libraryEvent, sizeof libraryEvent, "0x%08X ",
                static_cast<sim::link::RapiService&>(process->rapi()).initEventHandle().value);
            for (const std::string& handle : process->handlesOpenAtEnd()) {
                if (handle.rfind(libraryEvent, 0) != 0) {
                    problems.push_back(who + " ended with a handle open: " + handle);
                }
            }
            if (process->openRegistryKeys() != 0) {
                problems.push_back(who + " ended with " +
                                   std::to_string(process->openRegistryKeys()) +
                                   " registry keys open");
            }
        }
    }
    return problems;
}

std::vector<std::string> checkUpdateStatus(ChaosWorld& world) {
    const auto& writes = world.updateStatusWrites();
    // Only the last status written counts: a run that ends on another value, or wrote none, claims
    // no finished update and has nothing to compare.
    if (writes.empty() || writes.back() != kStatusComplete) {
        return {};
    }
    std::vector<std::string> problems;
    auto source = [&](std::u16string_view name) {
        return world.pcFiles().readFile(std::u16string(desktop::kDesktopProgramFolder) +
                                        std::u16string(name));
    };
    auto staged = [&](std::u16string_view name) {
        return world.cardFiles().readFile(u"\\" + std::u16string(name));
    };
    // The two names are kept apart because a file may be renamed on its way: Codewick.CAB on the
    // PC is compared with QXCab.cab on the card.
    struct Staged {
        std::u16string_view pcName;
        std::u16string_view cardName;
        const char* label;
        bool required;
    };
    // The pod is fitted, so the cabinet goes; the firmware image goes only for old firmware.
    constexpr Staged kStaged[] = {
        {u"NFCNAND.bin", u"NFCNAND.bin", "NFCNAND.bin", true},
        {u"QXUpdate.txt", u"QXUpdate.txt", "QXUpdate.txt", true},
        {u"Codewick.CAB", u"QXCab.cab", "QXCab.cab", true},
        {u"pic.HEX", u"pic.HEX", "pic.HEX", false},
    };
    for (const Staged& file : kStaged) {
        const auto onCard = staged(file.cardName);
        if (!onCard) {
            // An optional file may be absent, but once it is on the card it must match its source
            // like the rest.
            if (file.required) {
                problems.push_back(std::string("the status is 500 but ") + file.label +
                                   " is not on the card");
            }
            continue;
        }
        const auto original = source(file.pcName);
        // A source that cannot be read counts as a difference and is reported with 0 bytes.
        if (!original || *original != *onCard) {
            problems.push_back(std::string("the status is 500 but ") + file.label +
                               " on the card (" + std::to_string(onCard->size()) +
                               " bytes) differs from its source (" +
                               std::to_string(original ? original->size() : 0) + " bytes)");
        }
    }
    return problems;
}

std::vector<std::string> checkEndOfRun(ChaosWorld& world) {
    std::vector<std::string> problems = world.problems;
    auto add = [&](const std::vector<std::string>& more) {
        problems.insert(problems.end(), more.begin(), more.end());
    };
    add(checkTyped(world.engine().deliveredBarcodes().toVector(), world.typedText(),
                   world.interruptions()));
    add(world.factoryBindings().check(world.handheld().registry()));
    // The empty list asks only that the file exists and has the size of a record; its contents are
    // not compared here.
    add(checkLastUser(world, {}));
    add(checkProcesses(world));
    add(checkUpdateStatus(world));
    return problems;
}

}  // namespace chaos
