#pragma once
// The functions "RAPI.dll" exports, with the desktop's types, as the synchronisation link's own
// library declares them. TalvikDesktop.exe imports them by name (linked against the stand-in's
// import library); the stand-in RAPI.dll (rapi_standin.cpp) defines them.
#include <windows.h>

#ifdef TALVIK_BUILDING_RAPI
#define TALVIK_RAPI_API extern "C" __declspec(dllexport)
#else
#define TALVIK_RAPI_API extern "C" __declspec(dllimport)
#endif

// The initialisation record: the caller sets cbSize; on a non-negative result heRapiInit is an
// event signalled when the attempt has finished, and hrRapiInit then holds its outcome.
struct RAPIINIT {
    DWORD cbSize;
    HANDLE heRapiInit;
    HRESULT hrRapiInit;
};

TALVIK_RAPI_API HRESULT WINAPI CeRapiInitEx(RAPIINIT* init);
TALVIK_RAPI_API HRESULT WINAPI CeRapiUninit();
TALVIK_RAPI_API DWORD WINAPI CeGetLastError();
TALVIK_RAPI_API HANDLE WINAPI CeCreateFile(LPCWSTR path, DWORD access, DWORD shareMode,
                                           LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                           DWORD attributes, HANDLE templateFile);
TALVIK_RAPI_API BOOL WINAPI CeWriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                                        LPOVERLAPPED overlapped);
TALVIK_RAPI_API BOOL WINAPI CeReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read,
                                       LPOVERLAPPED overlapped);
TALVIK_RAPI_API BOOL WINAPI CeCloseHandle(HANDLE object);
TALVIK_RAPI_API BOOL WINAPI CeCreateProcess(LPCWSTR applicationName, LPCWSTR commandLine,
                                            LPSECURITY_ATTRIBUTES processAttributes,
                                            LPSECURITY_ATTRIBUTES threadAttributes,
                                            BOOL inheritHandles, DWORD creationFlags,
                                            LPVOID environment, LPWSTR currentDirectory,
                                            LPSTARTUPINFOW startupInfo,
                                            LPPROCESS_INFORMATION information);
TALVIK_RAPI_API LONG WINAPI CeRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access,
                                           PHKEY result);
TALVIK_RAPI_API LONG WINAPI CeRegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved,
                                             LPWSTR className, DWORD options, REGSAM access,
                                             LPSECURITY_ATTRIBUTES security, PHKEY result,
                                             LPDWORD disposition);
TALVIK_RAPI_API LONG WINAPI CeRegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved,
                                              LPDWORD type, LPBYTE data, LPDWORD size);
TALVIK_RAPI_API LONG WINAPI CeRegSetValueEx(HKEY key, LPCWSTR name, DWORD reserved, DWORD type,
                                            const BYTE* data, DWORD size);
TALVIK_RAPI_API LONG WINAPI CeRegDeleteValue(HKEY key, LPCWSTR name);
TALVIK_RAPI_API LONG WINAPI CeRegCloseKey(HKEY key);
