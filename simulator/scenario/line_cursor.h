#pragma once
// Reads one line of a scenario script from left to right: bare words, quoted tokens and the
// end of the line. Blanks (spaces, tabs) separate tokens; a "#" where a token would start begins
// a comment that runs to the end of the line.
#include <cstddef>
#include <string_view>

namespace simulator {

class LineCursor {
public:
    explicit LineCursor(std::string_view line) : line_(line) {}

    // True when only blanks or a comment are left.
    bool atEnd();
    // True when the next token is quoted.
    bool atQuote();
    // The next bare word, up to a blank or the end; empty at the end or before a quoted token.
    std::string_view peekWord();
    std::string_view takeWord();
    // The next quoted token's content, without its quotes. With `escapes`, a backslash keeps the
    // character after it inside the token (so \" does not end it); without, the token ends at
    // the next quote whatever comes before it. False when no quoted token is next or its closing
    // quote is missing (`*unclosed` then says which).
    bool takeQuoted(bool escapes, std::string_view* content, bool* unclosed);
    // What is left of the line, from the next token on, as a word for error messages: the next
    // token as written, or "" at the end.
    std::string_view nextTokenText();
    // Where the cursor stands: the end of the last token taken.
    std::size_t position() const { return position_; }

private:
    void skipBlanks();

    std::string_view line_;
    std::size_t position_ = 0;
};

}  // namespace simulator
