#pragma once

#include <QtGlobal>

#include <cstring>

// Little-endian field readers and the causes of transmission, shared by the
// engine's codec, receive path and handlers. Callers check the length first.
namespace iec103 {

inline quint16 u16le(const char* p)
{
    return quint16(uchar(p[0]) | uchar(p[1]) << 8);
}

inline quint32 u32le(const char* p)
{
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16
           | quint32(uchar(p[3])) << 24;
}

inline float floatLe(const char* p)
{
    const quint32 bits = u32le(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

constexpr uchar kCotSpontaneous = 0x01;
constexpr uchar kCotCyclic = 0x02;
constexpr uchar kCotInterrogation = 0x09;
constexpr uchar kCotWriteAck = 0x28;
constexpr uchar kCotWriteNak = 0x29;
constexpr uchar kCotReadValid = 0x2A;
constexpr uchar kCotReadInvalid = 0x2B;
constexpr uchar kCotWriteConfirmed = 0x2C;

} // namespace iec103
