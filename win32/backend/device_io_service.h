#pragma once
// I/O controls on a desktop. The handheld's kernel I/O controls (the boot loader's information,
// the pod board's identification) belong to its platform, which a desktop does not have: every
// kernelIoControl fails with kErrorNotSupported. The handheld's stream devices do not open on a
// desktop (files_service.h), so no handle of one reaches deviceIoControl: a valid handle of a
// file or port fails with kErrorInvalidFunction, any other with kErrorInvalidHandle.
#include "platform/device_io.h"

namespace win32 {

class DeviceIoService final : public platform::DeviceIo {
public:
    bool kernelIoControl(std::uint32_t code, const void* input, std::uint32_t inputSize,
                         void* output, std::uint32_t outputSize, std::uint32_t* returned) override;
    bool deviceIoControl(platform::Handle device, std::uint32_t code, const void* input,
                         std::uint32_t inputSize, void* output, std::uint32_t outputSize,
                         std::uint32_t* returned) override;
};

}  // namespace win32
