/*
 * Turns the next token of a scenario line into the typed argument that a pattern's placeholder
 * asks for. readArgument() sends a `{...}` word to readChoice() and the rest to readKind(), which
 * finds the row of kPlaceholders by name, sets the argument's kind and calls the row's reader with
 * the row itself, so that one reader can serve several placeholders. The readers share the line's
 * cursor: for a bare word they peek first and leave the cursor where it was if the word is of the
 * wrong kind.
 */
#include "simulator/scenario/argument_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#include "host/text/c_escapes.h"
#include "host/text/utf.h"
#include "simulator/scenario/duration.h"

namespace simulator {

namespace {

// Declared ahead because the two types need each other: a Reader takes a Placeholder, and a
// Placeholder holds a Reader.
struct Placeholder;
// Done, with the argument's fields filled in, or why not.
using Read = host::Result<void, ArgumentFailure>;
using Reader = Read (*)(const Placeholder& placeholder, LineCursor& cursor,
                        ScenarioArgument* argument);

struct Placeholder {
    std::string_view name;
    ArgumentKind kind;
    // For messages: "expected <what>".
    std::string_view what;
    Reader read;
    // Only readNumber() looks at this, so the rows with other readers leave it 0. A number row
    // without it would accept nothing but 0.
    std::uint64_t max = 0;  // numbers: the largest value taken
};

// Fills `wanted` and leaves `broken` empty; broken() below does the reverse, so one failure
// carries one of the two.
host::FailureOf<ArgumentFailure> mismatch(const Placeholder& placeholder) {
    return host::fail(ArgumentFailure{{std::string(placeholder.what)}, {}});
}

host::FailureOf<ArgumentFailure> broken(const Placeholder& placeholder, std::string_view reason) {
    return host::fail(
        ArgumentFailure{{}, "in " + std::string(placeholder.what) + ": " + std::string(reason)});
}

// Takes the whole word or nothing. `12a` stops from_chars at the `a`, short of the end, and is a
// mismatch; so is `-1`, because an unsigned value takes no sign. `argument->text` keeps the number
// as the script wrote it, `0x03` and not 3.
Read readNumber(const Placeholder& placeholder, LineCursor& cursor, ScenarioArgument* argument) {
    const std::string_view word = cursor.peekWord();
    // from_chars does not skip a `0x` itself, so the prefix is cut off first. `0x` alone is only 2
    // long, stays decimal and fails at the `x`.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const std::string_view digits = hex ? word.substr(2) : word;
    std::uint64_t value = 0;
    const auto [end, status] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    // The range comes from the table row: 0x100 is 256 and too much for <byte> with its 0xFF, and
    // 4 is too much for <key> with its 3. A number beyond 64 bits already fails through `status`.
    if (digits.empty() || status != std::errc() || end != digits.data() + digits.size() ||
        value > placeholder.max) {
        return mismatch(placeholder);
    }
    cursor.takeWord();
    argument->number = value;
    argument->text = std::string(word);
    return {};
}

Read readDuration(const Placeholder& placeholder, LineCursor& cursor, ScenarioArgument* argument) {
    const auto duration = parseDuration(cursor.peekWord());
    if (!duration) {
        return mismatch(placeholder);
    }
    argument->text = std::string(cursor.takeWord());
    argument->number = *duration;
    return {};
}

Read readText(const Placeholder& placeholder, LineCursor& cursor, ScenarioArgument* argument) {
    std::string_view raw;
    bool unclosed = false;
    // False has two meanings, told apart by `unclosed`: a quote that is never closed is a broken
    // argument, anything else is not a quoted text at all.
    if (!cursor.takeQuoted(true, &raw, &unclosed)) {
        return unclosed ? broken(placeholder, "the quoted text has no closing quote")
                        : mismatch(placeholder);
    }
    auto bytes = host::text::decodeEscapes(raw);
    if (!bytes) {
        return broken(placeholder, bytes.error());
    }
    argument->text = std::move(*bytes);
    return {};
}

// Quoted (with blanks, no escapes: backslashes are the path's own) or one bare word.
Read readRaw(const Placeholder& placeholder, LineCursor& cursor, ScenarioArgument* argument,
             bool mayBeEmpty) {
    std::string_view raw;
    bool unclosed = false;
    if (cursor.atQuote()) {
        if (!cursor.takeQuoted(false, &raw, &unclosed)) {
            return broken(placeholder, "the quoted text has no closing quote");
        }
        // `""` is a real value for <name> and <string>, but names nothing as a path, a registry
        // key or a host file.
        if (raw.empty() && !mayBeEmpty) {
            return broken(placeholder, "it is empty");
        }
    } else {
        raw = cursor.peekWord();
        if (raw.empty()) {
            return mismatch(placeholder);
        }
        cursor.takeWord();
    }
    // Both forms are kept: `text` as written, for messages and host file names, and `wide` for
    // lookups on the handheld.
    auto wide = host::text::exactUtf16(raw);
    if (!wide) {
        return broken(placeholder, wide.error());
    }
    argument->text = std::string(raw);
    argument->wide = std::move(*wide);
    return {};
}

Read readNonEmptyRaw(const Placeholder& placeholder, LineCursor& cursor,
                     ScenarioArgument* argument) {
    return readRaw(placeholder, cursor, argument, false);
}

Read readMaybeEmptyRaw(const Placeholder& placeholder, LineCursor& cursor,
                       ScenarioArgument* argument) {
    return readRaw(placeholder, cursor, argument, true);
}

// `root` is the number that rootOf() in expect_commands.cpp turns into a registry root, 0 for the
// local machine and 1 for the current user, so the two places must agree.
struct RegistryRootName {
    std::u16string_view prefix;
    std::uint64_t root;
};

constexpr RegistryRootName kRegistryRoots[] = {
    {u"HKLM", 0},
    {u"HKEY_LOCAL_MACHINE", 0},
    {u"HKCU", 1},
    {u"HKEY_CURRENT_USER", 1},
};

Read readRegistryKey(const Placeholder& placeholder, LineCursor& cursor,
                     ScenarioArgument* argument) {
    if (auto raw = readRaw(placeholder, cursor, argument, false); !raw) {
        return raw;
    }
    const std::u16string_view key = argument->wide;
    for (const RegistryRootName& root : kRegistryRoots) {
        // The root must be the whole key or end at a backslash, so `HKLMX\A` is not taken for
        // HKLM. The comparison is exact in case: `hklm\A` has no root.
        if (key.starts_with(root.prefix) &&
            (key.size() == root.prefix.size() || key[root.prefix.size()] == u'\\')) {
            argument->number = root.root;
            // `HKLM\Software` is cut at 5 and leaves `Software`. `HKLM` alone is 4 long, and
            // substr(5) would throw; min() makes it 4, which leaves an empty path, the root
            // itself.
            argument->wide =
                std::u16string(key.substr(std::min(key.size(), root.prefix.size() + 1)));
            return {};
        }
    }
    return broken(placeholder, "\"" + argument->text + "\" begins with no root");
}

constexpr Placeholder kPlaceholders[] = {
    {"<duration>", ArgumentKind::Duration,
     "a duration such as 7s, 250ms or 1.5s (units us, ms, s, min)", &readDuration},
    {"<byte>", ArgumentKind::Byte, "a byte such as 0x03 or 3", &readNumber, 0xFF},
    {"<dword>", ArgumentKind::Dword, "a 32-bit number such as 1 or 0x804210EC", &readNumber,
     0xFFFFFFFFu},
    {"<count>", ArgumentKind::Count, "a number", &readNumber, 0xFFFFFFFFFFFFull},
    {"<key>", ArgumentKind::Key, "a hardware key index, 0 to 3", &readNumber, 3},
    {"<text>", ArgumentKind::Text, "a quoted text such as \"ABC123\\r\"", &readText},
    {"<path>", ArgumentKind::Path,
     "a path on the handheld such as \"\\Program Files\\Codewick\\LastUser.cfg\"",
     &readNonEmptyRaw},
    {"<name>", ArgumentKind::Name, "a registry value name such as AppName or \"\"",
     &readMaybeEmptyRaw},
    {"<string>", ArgumentKind::String, "a registry string such as \"\\Windows\\Pressling.exe\"",
     &readMaybeEmptyRaw},
    {"<registry-key>", ArgumentKind::RegistryKey,
     "a registry key such as \"HKCU\\ControlPanel\\Keybd\" (HKLM or HKCU first)", &readRegistryKey},
    {"<host-file>", ArgumentKind::HostFile, "a host file name such as wire.txt", &readNonEmptyRaw},
};

// Strips the braces and splits at each bar. For `{on|off}` the first bar is at 2, the next start
// is 3, the end stands in for a bar at 6, and start 7 ends the loop. Words that do not match are
// collected on the way, so a failure lists all the choices.
Read readChoice(std::string_view placeholder, LineCursor& cursor, ScenarioArgument* argument) {
    ArgumentFailure failure;
    const std::string_view choices = placeholder.substr(1, placeholder.size() - 2);
    const std::string_view word = cursor.peekWord();
    std::size_t start = 0;
    while (start <= choices.size()) {
        std::size_t bar = choices.find('|', start);
        if (bar == std::string_view::npos) {
            bar = choices.size();
        }
        const std::string_view choice = choices.substr(start, bar - start);
        if (!word.empty() && word == choice) {
            argument->kind = ArgumentKind::Choice;
            argument->text = std::string(cursor.takeWord());
            return {};
        }
        failure.wanted.push_back("\"" + std::string(choice) + "\"");
        start = bar + 1;
    }
    return host::fail(std::move(failure));
}

Read readKind(std::string_view placeholder, LineCursor& cursor, ScenarioArgument* argument) {
    for (const Placeholder& entry : kPlaceholders) {
        if (entry.name == placeholder) {
            argument->kind = entry.kind;
            return entry.read(entry, cursor, argument);
        }
    }
    // Reached when a pattern holds a `<...>` word without a row in kPlaceholders, so a new
    // placeholder needs its row there first.
    return host::fail(ArgumentFailure{
        {}, "the command table names an unknown placeholder " + std::string(placeholder)});
}

}  // namespace

// Longer than 2 leaves out `<>` and `{}`, which have nothing between the brackets.
bool isPlaceholder(std::string_view patternWord) {
    return patternWord.size() > 2 && ((patternWord.front() == '<' && patternWord.back() == '>') ||
                                      (patternWord.front() == '{' && patternWord.back() == '}'));
}

host::Result<ScenarioArgument, ArgumentFailure> readArgument(std::string_view placeholder,
                                                             LineCursor& cursor) {
    ScenarioArgument argument;
    // front() needs a word that is not empty; one that isPlaceholder() accepted has at least 3
    // characters.
    const Read read = placeholder.front() == '{' ? readChoice(placeholder, cursor, &argument)
                                                 : readKind(placeholder, cursor, &argument);
    if (!read) {
        return read.failure();
    }
    return argument;
}

}  // namespace simulator
