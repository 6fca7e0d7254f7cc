/*
 * Keeps two separate on/off states for each option in a fixed table, one for the client's
 * direction and one for the server's. appendOpening marks the requests it writes; take then
 * matches each command from the client to one side of one entry and answers only a change the
 * server had not asked for. Both only append to the caller's buffer, so sending is left to the
 * caller.
 */
#include "simulator/bridges/telnet_options.h"

#include "simulator/bridges/telnet_codes.h"

namespace simulator::bridges {

using namespace telnet;

TelnetOptions::Option* TelnetOptions::find(std::uint8_t option) {
    for (Option& o : options_) {
        if (o.code == option) {
            return &o;
        }
    }
    return nullptr;
}

const TelnetOptions::Option* TelnetOptions::find(std::uint8_t option) const {
    return const_cast<TelnetOptions*>(this)->find(option);
}

void TelnetOptions::appendOpening(std::vector<std::uint8_t>& out) {
    for (Option& o : options_) {
        o.client.requested = true;
        out.insert(out.end(), {kIac, kDo, o.code});
        if (o.code != kComPort) {
            o.server.requested = true;
            out.insert(out.end(), {kIac, kWill, o.code});
        }
    }
}

void TelnetOptions::take(std::uint8_t command, std::uint8_t option,
                         std::vector<std::uint8_t>& out) {
    Option* o = find(option);
    const bool forClient = command == kWill || command == kWont;
    const bool on = command == kWill || command == kDo;
    // Our answers: DO/DONT to the client's WILL/WONT, WILL/WONT to its DO/DONT.
    const std::uint8_t yes = forClient ? kDo : kWill;
    const std::uint8_t no = forClient ? kDont : kWont;
    if (o == nullptr) {
        if (on) {
            out.insert(out.end(), {kIac, no, option});  // an option we do not have
        }
        return;
    }
    Side& side = forClient ? o->client : o->server;
    const bool wasRequested = side.requested;
    // Cleared even when the state stays as it was: a WONT after our DO ends that request, so a
    // later WILL counts as the client's own and gets its DO.
    side.requested = false;
    if (side.enabled == on) {
        return;  // already so: no answer
    }
    side.enabled = on;
    if (!wasRequested) {
        out.insert(out.end(), {kIac, on ? yes : no, option});
    }
}

bool TelnetOptions::clientBinary() const {
    // The result of find is not checked, so the table must keep this entry.
    return find(kBinary)->client.enabled;
}

bool TelnetOptions::comPortAgreed() const {
    return find(kComPort)->client.enabled;
}

}  // namespace simulator::bridges
