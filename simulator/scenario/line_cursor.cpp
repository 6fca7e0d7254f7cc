/*
 * Splits a script line into tokens by moving one index over a string_view, so the tokens handed
 * out are views that last only as long as the text under the line. Looking ahead goes through
 * atEnd, which skips blanks first, so even the asking methods can move the index.
 */
#include "simulator/scenario/line_cursor.h"

namespace simulator {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

void LineCursor::skipBlanks() {
    while (position_ < line_.size() && isBlank(line_[position_])) {
        ++position_;
    }
}

bool LineCursor::atEnd() {
    skipBlanks();
    return position_ == line_.size() || line_[position_] == '#';
}

bool LineCursor::atQuote() {
    return !atEnd() && line_[position_] == '"';
}

std::string_view LineCursor::peekWord() {
    if (atEnd() || atQuote()) {
        return {};
    }
    std::size_t end = position_;
    // Only a blank ends a word; a "#" or a quote in the middle belongs to it, so ab#c is one word.
    while (end < line_.size() && !isBlank(line_[end])) {
        ++end;
    }
    return line_.substr(position_, end - position_);
}

std::string_view LineCursor::takeWord() {
    const std::string_view word = peekWord();
    // peekWord has already moved position_ to the first character of the word, so adding the
    // length lands just behind it.
    position_ += word.size();
    return word;
}

bool LineCursor::takeQuoted(bool escapes, std::string_view* content, bool* unclosed) {
    *unclosed = false;
    if (!atQuote()) {
        return false;
    }
    const std::size_t start = position_ + 1;
    std::size_t end = start;
    while (end < line_.size() && line_[end] != '"') {
        // Steps over the escaped character unseen; the content keeps its backslashes. A backslash
        // as the last character carries end past the line, hence the >= below.
        end += escapes && line_[end] == '\\' ? 2 : 1;
    }
    if (end >= line_.size()) {
        *unclosed = true;
        return false;
    }
    *content = line_.substr(start, end - start);
    position_ = end + 1;
    return true;
}

std::string_view LineCursor::nextTokenText() {
    if (atEnd()) {
        return {};
    }
    if (!atQuote()) {
        return peekWord();
    }
    bool unclosed = false;
    std::string_view content;
    const std::size_t saved = position_;
    if (!takeQuoted(true, &content, &unclosed)) {
        return line_.substr(saved);
    }
    const std::string_view token = line_.substr(saved, position_ - saved);
    // Puts the cursor back, since this is only a look; a failed takeQuoted has not moved it past
    // the opening quote.
    position_ = saved;
    return token;
}

}  // namespace simulator
