#pragma once
// What the cradle link tells each program that uses it: the handheld came into or left the
// cradle. A session registers with the link for as long as it lives.
namespace sim::link {

class LinkSession {
public:
    virtual ~LinkSession() = default;
    virtual void linkCradled() = 0;
    virtual void linkUncradled() = 0;
};

}  // namespace sim::link
