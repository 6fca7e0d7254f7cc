/*
 * Runs each byte through a state machine whose state, command and half-collected subnegotiation
 * are members, so a sequence may be cut at any point between two feed calls. Plain bytes gather in
 * data_ and are handed over before the next negotiation or subnegotiation event and at the end of
 * a feed, which keeps events in stream order. Broken is final: no branch leaves it.
 */
#include "simulator/bridges/telnet_reader.h"

#include "simulator/bridges/telnet_codes.h"

namespace simulator::bridges {

using namespace telnet;

void TelnetReader::flushData() {
    if (!data_.empty()) {
        events_.data(data_);
        data_.clear();
    }
}

bool TelnetReader::feed(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        switch (state_) {
            case State::Broken:
                return false;
            case State::Data:
                if (byte == kIac) {
                    state_ = State::Iac;
                } else if (!(byte == 0 && pendingCr_ && !binary_)) {
                    data_.push_back(byte);
                }
                // Set anew by each data byte, so of CR NUL NUL only the first NUL is dropped, even
                // when the CR came in an earlier feed.
                pendingCr_ = byte == '\r';
                break;
            case State::Iac:
                pendingCr_ = false;
                if (byte == kIac) {
                    data_.push_back(kIac);
                    state_ = State::Data;
                } else if (byte >= kWill && byte <= kDont) {
                    // The range test works because WILL, WONT, DO and DONT are the consecutive
                    // codes 251 to 254.
                    command_ = byte;
                    state_ = State::Negotiation;
                } else if (byte == kSb) {
                    subnegotiation_.clear();
                    state_ = State::Subnegotiation;
                } else {
                    // NOP, go-ahead, break, are-you-there and the rest mean nothing to a line.
                    state_ = State::Data;
                }
                break;
            case State::Negotiation:
                flushData();
                events_.negotiation(command_, byte);
                state_ = State::Data;
                break;
            case State::Subnegotiation:
                if (byte == kIac) {
                    state_ = State::SubnegotiationIac;
                } else if (subnegotiation_.size() == kMostSubnegotiation) {
                    // With 260 bytes held, a 261st breaks the reader; the closing IAC SE is not
                    // counted.
                    state_ = State::Broken;
                    return false;
                } else {
                    subnegotiation_.push_back(byte);
                }
                break;
            case State::SubnegotiationIac:
                if (byte == kIac && subnegotiation_.size() < kMostSubnegotiation) {
                    // An escaped 255 counts as one byte; with the buffer full, IAC IAC falls to
                    // the last branch instead.
                    subnegotiation_.push_back(kIac);
                    state_ = State::Subnegotiation;
                } else if (byte == kSe && !subnegotiation_.empty()) {
                    flushData();
                    if (!events_.subnegotiation(subnegotiation_.front(),
                                                std::span(subnegotiation_).subspan(1))) {
                        state_ = State::Broken;
                        return false;
                    }
                    state_ = State::Data;
                } else {
                    state_ = State::Broken;
                    return false;
                }
                break;
        }
    }
    flushData();
    return true;
}

}  // namespace simulator::bridges
