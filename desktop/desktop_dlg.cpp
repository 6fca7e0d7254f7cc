#include "desktop/desktop_dlg.h"

#include "contracts/device_facts.h"
#include "contracts/update_status.h"
#include "desktop/device_registry.h"
#include "desktop/staged_file_list.h"
#include "desktop/staged_sizes.h"
#include "platform/context_procedure.h"
#include "platform/controls.h"
#include "platform/gdi.h"

namespace desktop {

namespace {

// The status font: 12-point Arial, as a point size of 120 tenths makes it on a 96-dpi screen.
constexpr std::int32_t kStatusFontHeight = -16;

platform::LogFont statusFontDescription() {
    platform::LogFont font;
    font.lfHeight = kStatusFontHeight;
    font.lfWeight = platform::kFwNormal;
    font.lfCharSet = platform::kDefaultCharset;
    const char16_t face[] = u"Arial";
    for (std::size_t i = 0; i < sizeof face / sizeof face[0]; ++i) {
        font.lfFaceName[i] = face[i];
    }
    return font;
}

}  // namespace

CDesktopDlg::CDesktopDlg(platform::System& system, platform::Module languageModule)
    : Dialog(system, kDialogTemplateId),
      icon_(system.windows().loadIcon(platform::kOwnModule, kIconId)),
      backgroundBrush_(system.gdi().getStockBrush(platform::kHollowBrush)),
      statusFont_(system.windows().createFontIndirect(statusFontDescription())),
      languageModule_(languageModule) {
    // The link reports its copies to the progress bar, which is reached once the dialog exists.
    link_ = std::make_unique<DeviceLink>(system, progressBar_);
}

CDesktopDlg::~CDesktopDlg() {
    if (statusFont_.valid()) {
        windows().deleteFont(statusFont_);
    }
}

bool CDesktopDlg::onInitDialog() {
    Dialog::onInitDialog();
    statusText_ = control(kStatusTextId);
    installButton_ = control(kInstallButtonId);
    okButton_ = control(platform::kIdOk);
    cancelButton_ = control(platform::kIdCancel);
    progressBar_.attach(control(kProgressBarId));

    // The program folder: the program's own path up to and with its last backslash.
    const std::uint32_t length = system().moduleFileName(programFolder_, 260);
    std::uint32_t cut = length;
    while (cut > 0 && programFolder_[cut - 1] != u'\\') {
        --cut;
    }
    programFolder_[cut] = u'\0';

    const bool filesReadable = sumStagedSizes(system(), programFolder_, &stagedBytes_);

    const platform::Hwnd self = hwnd();
    windows().sendMessage(self, platform::kWmSetIcon, 1,
                          static_cast<platform::LParam>(icon_.value));
    windows().sendMessage(self, platform::kWmSetIcon, 0,
                          static_cast<platform::LParam>(icon_.value));
    system().resources().loadString(platform::kOwnModule, kTitleText, text_, kTextCapacity);
    windows().setWindowText(self, text_);
    statusText_.send(platform::kWmSetFont, statusFont_.value, 1);

    setStatusText(kTextWelcome);
    const std::pair<classlib::Control*, std::uint32_t> captions[] = {
        {&installButton_, kInstallCaption},
        {&cancelButton_, kCancelCaption},
        {&okButton_, kOkCaption},
    };
    for (const auto& [button, id] : captions) {
        loadText(id);
        button->setText(text_);
    }

    if (!filesReadable) {
        // Without the update files nothing can be staged: say so, and leave only OK.
        installButton_.hide();
        cancelButton_.hide();
        okButton_.show();
        statusText_.hide();
        loadText(kTextFilesMissing);
        if (text_[0] == u'\0') {
            loadText(kTextDeviceFailed);
        }
        showStatusFromBuffer();
        failed_ = true;
    }
    return true;
}

platform::Hbrush CDesktopDlg::onCtlColor(platform::Hdc dc, platform::Hwnd /*control*/,
                                         std::uint32_t /*message*/) {
    gdi().setBkMode(dc, platform::kTransparent);
    gdi().setTextColor(dc, platform::rgb(255, 255, 255));
    return backgroundBrush_;
}

bool CDesktopDlg::onEraseBkgnd(platform::Hdc dc) {
    defaultEraseBkgnd(dc);
    platform::Gdi& g = gdi();
    const platform::Hbitmap picture = g.loadBitmap(languageModule_, kBackgroundBitmap);
    if (!picture.valid()) {
        return true;
    }
    const platform::Hdc memory = g.createCompatibleDC(dc);
    const platform::Hbitmap previous = g.selectObject(memory, picture);
    platform::Bitmap size;
    g.getObject(picture, &size);
    platform::Rect client;
    windows().getClientRect(hwnd(), &client);
    g.stretchBlt(dc, 0, 0, client.width(), client.height(), memory, 0, 0, size.bmWidth,
                 size.bmHeight, platform::kSrcCopy);
    g.selectObject(memory, previous);
    g.deleteDC(memory);
    g.deleteObject(picture);
    return true;
}

bool CDesktopDlg::onButtonClicked(int id) {
    if (id == kInstallButtonId) {
        onInstall();
        return true;
    }
    return Dialog::onButtonClicked(id);
}

void CDesktopDlg::onInstall() {
    // One worker at a time, and nothing after a failure: a second press before the worker has
    // hidden the button would otherwise stage the same files twice at once.
    if (workerRunning_ || failed_) {
        return;
    }
    switch (state_) {
        case InstallState::Idle:
            state_ = InstallState::Checking;
            installButton_.hide();
            setStatusText(kTextQuerying);
            startWorker(platform::onContext<&CDesktopDlg::queryDeviceThread>);
            break;
        case InstallState::Checking:
            if (infoReady_ != 0) {
                evaluateDeviceFacts();
            }
            break;
        case InstallState::Warned:
            showConfirmation();
            break;
        case InstallState::Confirming:
            startWorker(platform::onContext<&CDesktopDlg::installThread>);
            break;
        case InstallState::Staged:
            cancelButton_.hide();
            okButton_.show();
            installButton_.hide();
            loadText(kTextStagedFiles);
            appendStagedFileList(text_, kTextCapacity, installBarcode_, picVersion_);
            showStatusFromBuffer();
            break;
    }
}

void CDesktopDlg::evaluateDeviceFacts() {
    statusText_.hide();
    std::uint32_t text = 0;
    if ((sdResult_ & contracts::SdNoCard) != 0) {
        text = noCardText();
        state_ = InstallState::Idle;
    } else {
        state_ = InstallState::Warned;
        if (sdFreeSpace_ < stagedBytes_) {
            text = kTextNoSpace;
            state_ = InstallState::Idle;
        } else if ((sdResult_ & contracts::SdReadOnly) != 0) {
            text = kTextReadOnly;
            state_ = InstallState::Idle;
        } else if (bootVersion_ < 9 && sdSize_ > 0xFFFFFFFFull) {
            text = kTextLargeCardOldBoot;
        } else {
            showConfirmation();
            return;
        }
    }
    loadText(text);
    statusText_.setText(text_);
    statusText_.show();
    installButton_.show();
}

std::uint32_t CDesktopDlg::noCardText() const {
    return bootVersion_ < 9 ? kTextNoCardOldBoot : kTextNoCard;
}

void CDesktopDlg::noCardToStageOn() {
    // The lock screen this run started waits for a status: it ends on the failed one and
    // deletes it, so the next run starts clean.
    writeUpdateStatus(*link_, contracts::StatusFailed);
    lockStarted_ = false;
    // Back to the template's places, and to Idle: a press of Install checks everything again.
    swapButtons(okButton_, cancelButton_, installButton_);
    progressBar_.control().hide();
    state_ = InstallState::Idle;
    setStatusText(noCardText());
    installButton_.show();
    cancelButton_.show();
}

void CDesktopDlg::showConfirmation() {
    state_ = InstallState::Confirming;
    // OK takes Install's place, Cancel OK's and Install Cancel's: the second press of Install is
    // at another place than the first.
    swapButtons(cancelButton_, installButton_, okButton_);
    installButton_.show();
    cancelButton_.show();
    setStatusText(kTextConfirm);
}

void CDesktopDlg::swapButtons(classlib::Control& installFrom, classlib::Control& okFrom,
                              classlib::Control& cancelFrom) {
    // The places in the dialog's client coordinates, all taken before any button moves.
    auto place = [&](classlib::Control& button) {
        platform::Rect rect;
        button.windowRect(&rect);
        platform::Point topLeft{rect.left, rect.top};
        platform::Point bottomRight{rect.right, rect.bottom};
        windows().screenToClient(hwnd(), &topLeft);
        windows().screenToClient(hwnd(), &bottomRight);
        return platform::Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    };
    const platform::Rect forInstall = place(installFrom);
    const platform::Rect forOk = place(okFrom);
    const platform::Rect forCancel = place(cancelFrom);
    installButton_.hide();
    okButton_.hide();
    cancelButton_.hide();
    installButton_.move(forInstall, true);
    okButton_.move(forOk, true);
    cancelButton_.move(forCancel, true);
}

bool CDesktopDlg::startWorker(platform::ThreadStart body) {
    workerRunning_ = true;
    platform::Kernel& kernel = system().kernel();
    const platform::Handle thread = kernel.createThread(body, this, nullptr);
    if (thread == platform::kInvalidHandle || thread == platform::kNullHandle) {
        workerRunning_ = false;
        showFailure(false, kTextDeviceFailed);
        return false;
    }
    // The worker is not waited for: it ends with its work, or with the process.
    kernel.closeHandle(thread);
    return true;
}

void CDesktopDlg::showFailure(bool writeFailedStatus, std::uint32_t textId) {
    installButton_.hide();
    cancelButton_.hide();
    progressBar_.control().hide();
    okButton_.show();
    setStatusText(textId);
    failed_ = true;
    // Only a lock screen of this run is waiting for the status. Written before it started, the
    // failed status would outlive this run and end the next run's lock screen at its first look.
    if (writeFailedStatus && lockStarted_) {
        writeUpdateStatus(*link_, contracts::StatusFailed);
    }
}

void CDesktopDlg::setStatusText(std::uint32_t textId) {
    statusText_.hide();
    loadText(textId);
    statusText_.setText(text_);
    statusText_.show();
}

void CDesktopDlg::loadText(std::uint32_t textId) {
    text_[0] = u'\0';
    system().resources().loadString(languageModule_, textId, text_, kTextCapacity);
}

void CDesktopDlg::showStatusFromBuffer() {
    statusText_.hide();
    statusText_.setText(text_);
    statusText_.show();
}

}  // namespace desktop
