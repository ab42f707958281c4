#pragma once

#include <QByteArray>

#include <optional>

// A chosen picture turned into an avatar: stretched (not cropped) to 100 x 100 and encoded
// as JPEG of quality 90, in memory.
class AvatarEncoder
{
public:
    static constexpr int Side = 100;
    static constexpr int Quality = 90;

    // Nothing when the bytes are no picture the program can read.
    static std::optional<QByteArray> jpegFrom(const QByteArray& pictureBytes);
};
