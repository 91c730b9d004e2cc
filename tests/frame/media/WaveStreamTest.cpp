// The WAVE reader on well-formed and damaged files.

#include "frame/media/WaveStream.h"
#include "tests/frame/media/MediaFiles.h"

#include <gtest/gtest.h>

namespace {

// Opens sample WAVE files through CWaveStream and compares what the reader reports with known
// values. One test walks a table of good and damaged files; the other drains a single stream in
// pieces, rewinds it and reads again. Each table case builds its own stream, so neither a read
// position nor a format carries over from one file to the next.
TEST(WaveStreamTest, ReadsFormatAndSizeAndRefusesDamagedFiles) {
    test::media::MediaFiles files;
    const struct {
        const char* name;
        HRESULT open;
        // Bytes of sample data the reader must report; pcm16.wav has 4410 * 4 = 17640.
        DWORD size;
        WORD tag;
        WORD bits;
        WORD extra;
    } cases[] = {
        {"pcm8.wav", S_OK, 2205, WAVE_FORMAT_PCM, 8, 0},
        {"pcm16.wav", S_OK, 4410 * 4, WAVE_FORMAT_PCM, 16, 0},
        {"adpcm.wav", S_OK, 400, 2, 4, 4},
        {"shortfmt.wav", E_FAIL, 0, 0, 0, 0},
        {"nodata.wav", S_OK, 0, WAVE_FORMAT_PCM, 16, 0},
        {"notriff.wav", E_FAIL, 0, 0, 0, 0},
        {"notwave.wav", E_FAIL, 0, 0, 0, 0},
        {"empty.wav", S_OK, 0, WAVE_FORMAT_PCM, 16, 0},
        {"hostile.wav", E_FAIL, 0, 0, 0, 0},
        {"truncated.wav", S_OK, 400, WAVE_FORMAT_PCM, 16, 0},
        {"missing.wav", E_FAIL, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWaveStream stream;
        EXPECT_EQ(stream.Open(files[c.name].c_str(), nullptr, CWaveStream::WAVEFILE_READ), c.open);
        EXPECT_EQ(stream.GetSize(), c.size);
        // A refused file leaves no format behind, and the field checks below dereference it, so
        // they run only for files that opened.
        if (c.open != S_OK) {
            EXPECT_EQ(stream.GetFormat(), nullptr);
            continue;
        }
        ASSERT_NE(stream.GetFormat(), nullptr);
        EXPECT_EQ(stream.GetFormat()->wFormatTag, c.tag);
        EXPECT_EQ(stream.GetFormat()->wBitsPerSample, c.bits);
        EXPECT_EQ(stream.GetFormat()->cbSize, c.extra);
    }
}

TEST(WaveStreamTest, KeepsTheExtraFormatBytesAndReadsNoFurtherThanTheData) {
    test::media::MediaFiles files;
    CWaveStream stream;
    ASSERT_EQ(stream.Open(files["adpcm.wav"].c_str(), nullptr, CWaveStream::WAVEFILE_READ), S_OK);
    // The extra bytes follow the WAVEFORMATEX header directly, and cbSize tells how many there
    // are: 4 for this file.
    const BYTE* extra = reinterpret_cast<const BYTE*>(stream.GetFormat()) + sizeof(WAVEFORMATEX);
    EXPECT_EQ(std::vector<BYTE>(extra, extra + 4), (std::vector<BYTE>{1, 2, 3, 4}));

    std::vector<BYTE> buffer(1000, 0xEE);
    DWORD read = 0;
    // The data is 400 bytes long, so three requests for 300 give 300, 100 and 0. Reaching the end
    // is still S_OK; only the count tells.
    ASSERT_EQ(stream.Read(buffer.data(), 300, &read), S_OK);
    EXPECT_EQ(read, 300u);
    ASSERT_EQ(stream.Read(buffer.data(), 300, &read), S_OK);
    EXPECT_EQ(read, 100u);
    ASSERT_EQ(stream.Read(buffer.data(), 300, &read), S_OK);
    EXPECT_EQ(read, 0u);
    // Back at the start the data reads again: 8000 as little-endian words.
    ASSERT_EQ(stream.Rewind(), S_OK);
    ASSERT_EQ(stream.Read(buffer.data(), 4, &read), S_OK);
    EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + 4),
              (std::vector<BYTE>{0x40, 0x1F, 0x40, 0x1F}));
    // Only reading is offered.
    CWaveStream writer;
    EXPECT_EQ(writer.Open(files["new.wav"].c_str(), stream.GetFormat(), 2), E_INVALIDARG);
}

} // namespace
