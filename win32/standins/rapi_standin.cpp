// The stand-in of the synchronisation link's remote API "RAPI.dll" on a desktop with no
// handheld attached: no device is ever there. A connection attempt starts and never finishes:
// CeRapiInitEx gives an event that stays unsignalled until CeRapiUninit, as the real library
// does while no device is cradled, so a caller that waits with a time-out sees the attempt fail
// as a device that is not there. Every remote file, process and registry call fails, with
// ERROR_NOT_READY (the link is down) where CeGetLastError reads it or as the registry result.
#define TALVIK_BUILDING_RAPI
#include "win32/standins/rapi_exports.h"

namespace {

constexpr HRESULT kAlreadyInitialized = static_cast<HRESULT>(0x80041001u);

// The one attempt of the process; guarded by the lock, as any thread may initialise.
SRWLOCK g_lock = SRWLOCK_INIT;
HANDLE g_attempt = nullptr;
thread_local DWORD t_lastError = ERROR_SUCCESS;

template <class Result>
Result linkDown(Result result) {
    t_lastError = ERROR_NOT_READY;
    return result;
}

}  // namespace

HRESULT WINAPI CeRapiInitEx(RAPIINIT* init) {
    if (init == nullptr || init->cbSize != sizeof(RAPIINIT)) {
        return E_INVALIDARG;
    }
    AcquireSRWLockExclusive(&g_lock);
    HRESULT result = kAlreadyInitialized;
    if (g_attempt == nullptr) {
        g_attempt = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        result = g_attempt != nullptr ? S_OK : E_FAIL;
        if (g_attempt != nullptr) {
            init->heRapiInit = g_attempt;
            init->hrRapiInit = S_OK;
        }
    }
    ReleaseSRWLockExclusive(&g_lock);
    return result;
}

HRESULT WINAPI CeRapiUninit() {
    AcquireSRWLockExclusive(&g_lock);
    const HANDLE attempt = g_attempt;
    g_attempt = nullptr;
    ReleaseSRWLockExclusive(&g_lock);
    if (attempt == nullptr) {
        return E_FAIL;
    }
    CloseHandle(attempt);
    return S_OK;
}

DWORD WINAPI CeGetLastError() {
    return t_lastError;
}

HANDLE WINAPI CeCreateFile(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
    return linkDown(INVALID_HANDLE_VALUE);
}

BOOL WINAPI CeWriteFile(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED) {
    if (written != nullptr) {
        *written = 0;
    }
    return linkDown(FALSE);
}

BOOL WINAPI CeReadFile(HANDLE, LPVOID, DWORD, LPDWORD read, LPOVERLAPPED) {
    if (read != nullptr) {
        *read = 0;
    }
    return linkDown(FALSE);
}

BOOL WINAPI CeCloseHandle(HANDLE) {
    return linkDown(FALSE);
}

BOOL WINAPI CeCreateProcess(LPCWSTR, LPCWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                            DWORD, LPVOID, LPWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION) {
    return linkDown(FALSE);
}

LONG WINAPI CeRegOpenKeyEx(HKEY, LPCWSTR, DWORD, REGSAM, PHKEY result) {
    if (result != nullptr) {
        *result = nullptr;
    }
    return ERROR_NOT_READY;
}

LONG WINAPI CeRegCreateKeyEx(HKEY, LPCWSTR, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                             PHKEY result, LPDWORD) {
    if (result != nullptr) {
        *result = nullptr;
    }
    return ERROR_NOT_READY;
}

LONG WINAPI CeRegQueryValueEx(HKEY, LPCWSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD) {
    return ERROR_NOT_READY;
}

LONG WINAPI CeRegSetValueEx(HKEY, LPCWSTR, DWORD, DWORD, const BYTE*, DWORD) {
    return ERROR_NOT_READY;
}

LONG WINAPI CeRegDeleteValue(HKEY, LPCWSTR) {
    return ERROR_NOT_READY;
}

LONG WINAPI CeRegCloseKey(HKEY) {
    return ERROR_NOT_READY;
}
