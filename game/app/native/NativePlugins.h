// The game's C interface to the device's share sheet, alert view and haptic
// feedback generators. Device builds link the platform plug-ins behind these
// symbols; desktop builds link the stand-ins (HapticStandIn.h,
// ShareStandIn.h), which record every call and show alerts and share sheets
// as an on-screen overlay.
//
// Every text is a NUL-terminated UTF-8 string or null; null and empty add
// nothing. The caller owns the strings and frees them after the call returns;
// the plug-in copies what it keeps. Everything runs on the main thread.
#pragma once

#include <cstdint>

extern "C" {

// Laid out as consecutive pointer-sized fields, in this order.
struct NativeAlertData {
    const char* title;
    const char* message;
};

struct NativeShareData {
    const char* text;
    const char* url;
    // A web address of an image ("http://" or "https://"), a file path
    // (inside the data folder), or base64 image data, tried in that order.
    const char* image;
    const char* subject;
};

// An alert with the title, the message and one "OK" button.
void ShowNativeAlert(const NativeAlertData* data);
// The share sheet with whatever items could be built; image problems only
// add an alert.
void ShowNativeShareSheet(const NativeShareData* data);

// Haptic types 0 selection, 1-3 light, medium and heavy impact, 4-6 success,
// warning and error notification. Types 4 to 6 share one generator slot.
// Types are read as unsigned: anything above 6 (negative values included) is
// ignored, and a call on an empty slot does nothing.
void HapticNativeCreate(int32_t type);
void HapticNativePrepare(int32_t type);
void HapticNativeTrigger(int32_t type, bool skipPrepare);
void HapticNativeRelease(int32_t type);
}
