#include "codewick/shell/codewick_app.h"

#include "platform/context_procedure.h"

namespace codewick::shell {

CodewickApp::CodewickApp(platform::System& system, const CodewickUserInterface& ui)
    : system_(system),
      platformMessages_(system.windows()),
      headlessSettings_(system.windows()),
      recordedScans_(system.kernel(), system.windows()),
      messages_(ui.messages != nullptr ? *ui.messages : platformMessages_),
      box_(ui.powerOnBox != nullptr ? *ui.powerOnBox : headlessBox_),
      settingsFeedback_(ui.settingsFeedback != nullptr ? *ui.settingsFeedback : headlessSettings_),
      files_(system),
      wake_(system, *this),
      link_(system, wake_),
      pod_(system, link_, *this, engineLock_),
      commands_(system, link_),
      applier_(system, record_, files_, commands_, engineLock_, settingsFeedback_, &framing_),
      reader_(system, link_, record_, &framing_),
      keys_(system.keyboard()),
      routine_(system, commands_, reader_, keys_,
               ui.scanFeedback != nullptr ? *ui.scanFeedback : recordedScans_, record_),
      redirect_(ui.testPage),
      codeTypes_(system, ui.textControls != nullptr ? *ui.textControls : headlessControls_),
      scanThread_(system, commands_, engineLock_, routine_, redirect_, system.physicalMemory(),
                  record_),
      mapping_(system),
      startup_({system, box_, *this, settingsFeedback_, pod_, engineLock_, commands_, files_,
                record_, applier_, mapping_, runFlag_}),
      shutdown_(system, pod_, mapping_, record_) {
    // Created before anything can ask for the exit, so no request is lost.
    exitEvent_ = system_.kernel().createEvent(false, false, kCodewickExitEventName);
}

CodewickApp::~CodewickApp() {
    if (exitEvent_.valid()) {
        system_.kernel().closeHandle(exitEvent_);
    }
}

std::uint32_t CodewickApp::run() {
    if (!startUp()) {
        pod_.PowerDownBarcodePod();
        return 0;
    }
    startScanThread();
    waitForExitRequest();
    shutDown();
    return 0;
}

bool CodewickApp::startUp() {
    files_.buildPaths();
    platform::Kernel& kernel = system_.kernel();
    const platform::Handle thread =
        kernel.createThread(platform::onContext<&StartupThread::run>, &startup_, nullptr);
    if (!thread.valid()) {
        runFlag_ = 0;
        return false;
    }
    kernel.waitForSingleObject(thread, platform::kInfinite);
    kernel.closeHandle(thread);
    return runFlag_ != 0;
}

void CodewickApp::startScanThread() {
    if (scanThreadHandle_.valid()) {
        return;
    }
    // The handle is kept: the shut-down waits for the thread to end.
    scanThreadHandle_ = system_.kernel().createThread(
        platform::onContext<&scanning::ScanThread::run>, &scanThread_, nullptr);
}

void CodewickApp::requestExit() {
    system_.kernel().setEvent(exitEvent_);
}

void CodewickApp::waitForExitRequest() {
    system_.kernel().waitForSingleObject(exitEvent_, platform::kInfinite);
}

void CodewickApp::shutDown() {
    shutdown_.run(scanThreadHandle_);
    scanThreadHandle_ = platform::kNullHandle;
}

void CodewickApp::showMessage(const char16_t* text) {
    messages_.showMessage(text);
}

void CodewickApp::hidePowerOnBox() {
    box_.hide();
}

void CodewickApp::stopRunning() {
    runFlag_ = 0;
}

// Without windows there is no wedge window to close: the request ends the wait of run(), which
// then shuts down. It returns at once, so a scan thread asking from inside a scan is never
// waited for by the shut-down it asked for.
//
// With windows the close message is posted, not sent, for the same reason: the shut-down it
// starts waits for the scan thread, which may be the thread asking.
void CodewickApp::closeWedgeWindow() {
    if (wedgeWindow_.valid()) {
        system_.windows().postMessage(wedgeWindow_, platform::kWmClose, 0, 0);
        return;
    }
    requestExit();
}

}  // namespace codewick::shell
