/*
 * Runs file streams through opening, reading, writing and seeking on scratch files, then does the
 * same for the simpler stdio file. The numbers after the path in OpenFileStream are the creation
 * mode, the access bits (1 reads, 2 writes) and the flags: 1 loads the whole file into memory, 2
 * appends and 4 works on the caller's buffer alone. With flag 1 or 4 the stream holds no file
 * handle, yet it is used through the same calls. Tests that write close or destroy the stream
 * before they compare the file on disk.
 */
#include "io/file_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "io/stdio_file.h"
#include "tests/io/temp_folder.h"

namespace {

// Reads the file with the standard library, independently of the streams under test. A missing
// file gives an empty string, just like an empty one.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileStream, MissingFileGivesNull) {
    C_TEMP_FOLDER folder;
    // Loading into memory and opening a handle are separate cases, so both must give null.
    EXPECT_EQ(OpenFileStream(folder.Path("missing.txt").c_str(), 0, 1, 1, nullptr), nullptr);
    EXPECT_EQ(OpenFileStream(folder.Path("missing.txt").c_str(), 0, 1, 0, nullptr), nullptr);
    EXPECT_EQ(LoadWholeFile(folder.Path("missing.txt").c_str()), nullptr);
}

TEST(FileStream, FolderIsNotAFile) {
    C_TEMP_FOLDER folder;
    // Some systems let a folder be opened for reading like a file, so the refusal needs a check of
    // its own.
    EXPECT_EQ(OpenFileStream(folder.Path("").c_str(), 0, 1, 0, nullptr), nullptr);
    EXPECT_FALSE(FileExists(folder.Path("").c_str()));
}

TEST(FileStream, WholeFileLoadHasTheFileSizeAndItsHandleIsClosed) {
    C_TEMP_FOLDER folder;
    const std::string path = folder.Write("seven.bin", "1234567");
    std::unique_ptr<C_FILE_STREAM> stream = OpenFileStream(path.c_str(), 0, 1, 1, nullptr);
    ASSERT_NE(stream, nullptr);
    // The bytes are in memory by now and the handle is gone, so the reads below are served from
    // the image: seven bytes fit and an eighth does not.
    EXPECT_FALSE(stream->HasHandle());
    ASSERT_NE(stream->MemoryImage(), nullptr);
    EXPECT_EQ(stream->GetSize(), 7u);
    EXPECT_EQ(stream->Size(), 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream->Data()), 7), "1234567");
    EXPECT_EQ(stream->Name(), path);

    char out[8] = {};
    EXPECT_TRUE(stream->Read(out, 7, nullptr));
    EXPECT_FALSE(stream->Read(out, 1, nullptr));
    EXPECT_TRUE(CloseFileStream(std::move(stream)));
}

TEST(FileStream, FileNameIsResolvedWithoutRegardToCase) {
    C_TEMP_FOLDER folder;
    folder.Write("Mixed.TXT", "abc");
    // The name differs in case from the one written, so on a case-sensitive file system a plain
    // open would miss it.
    const std::unique_ptr<C_MEMORY_BLOCK> block = LoadWholeFile(folder.Path("mIXED.txt").c_str());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Size(), 3u);
    EXPECT_TRUE(FileExists(folder.Path("MIXED.TXT").c_str()));
}

TEST(FileStream, WholeFileLoadIntoTheCallersBuffer) {
    C_TEMP_FOLDER folder;
    const std::string path = folder.Write("ten.bin", "0123456789");
    char buffer[4] = {};
    // The size of the buffer, not of the file, sets how much is loaded: 4 of the 10 bytes. The
    // block does not own the buffer, so the buffer has to outlive the stream.
    const C_MEMORY_SOURCE source{buffer, sizeof(buffer)};
    std::unique_ptr<C_FILE_STREAM> stream = OpenFileStream(path.c_str(), 0, 1, 1, &source);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetSize(), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_FALSE(stream->MemoryImage()->Block()->Owned());

    // A buffer longer than the file cannot be filled: the open fails.
    char big[32];
    const C_MEMORY_SOURCE bigSource{big, sizeof(big)};
    EXPECT_EQ(OpenFileStream(path.c_str(), 0, 1, 1, &bigSource), nullptr);
}

TEST(FileStream, MemoryOnlyStreamWorksOnTheCallersBuffer) {
    char buffer[] = "hello";
    const C_MEMORY_SOURCE source{buffer, 5};
    // With flag 4 the name opens nothing. The size of 5 leaves out the terminator, and a write
    // changes the caller's array at once, before the stream is closed.
    std::unique_ptr<C_FILE_STREAM> stream = OpenFileStream("ignored", 0, 3, 4, &source);
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(stream->HasHandle());
    EXPECT_EQ(stream->GetSize(), 5u);
    ASSERT_TRUE(stream->Write("J", 1, nullptr, false));
    EXPECT_STREQ(buffer, "Jello");
    EXPECT_TRUE(CloseFileStream(std::move(stream)));
    EXPECT_STREQ(buffer, "Jello");
}

TEST(FileStream, WriteReadSeekAndTellThroughTheHandle) {
    C_TEMP_FOLDER folder;
    const std::string path = folder.Path("new.bin");
    // Mode 1 creates the missing file. Access 3 is needed because the same handle writes first and
    // then reads back.
    std::unique_ptr<C_FILE_STREAM> stream = OpenFileStream(path.c_str(), 1, 3, 0, nullptr);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->HasHandle());
    uint32_t written = 0;
    ASSERT_TRUE(stream->Write("abcdef", 6, &written, true));
    EXPECT_EQ(written, 6u);
    EXPECT_EQ(stream->Tell(), 6u);
    EXPECT_EQ(stream->GetSize(), 6u);

    uint32_t position = 99;
    // Origin 0 counts from the start, 1 from the current position and 2 from the end. After the
    // read ends at 5, -1 from there gives 4.
    ASSERT_TRUE(stream->Seek(2, 0, &position));
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(stream->Tell(), 2u);
    char out[4] = {};
    ASSERT_TRUE(stream->Read(out, 3, nullptr));
    EXPECT_EQ(std::string(out, 3), "cde");
    EXPECT_EQ(stream->Tell(), 5u);
    ASSERT_TRUE(stream->Seek(-1, 1, &position));
    EXPECT_EQ(position, 4u);
    ASSERT_TRUE(stream->Seek(0, 2, &position));
    EXPECT_EQ(position, 6u);
    // From 6, going back 10 would land before the start, and 3 is no origin. Both calls fail and
    // leave the position at 6.
    EXPECT_FALSE(stream->Seek(-10, 1, nullptr));
    EXPECT_FALSE(stream->Seek(0, 3, nullptr));
    EXPECT_EQ(stream->Tell(), 6u);
    EXPECT_TRUE(CloseFileStream(std::move(stream)));
    EXPECT_EQ(Contents(path), "abcdef");
}

TEST(FileStream, ShortReadFailsAndPutsThePositionBack) {
    C_TEMP_FOLDER folder;
    const std::string path = folder.Write("five.bin", "abcde");
    std::unique_ptr<C_FILE_STREAM> stream = OpenFileStream(path.c_str(), 0, 1, 0, nullptr);
    ASSERT_NE(stream, nullptr);
    char out[8] = {};
    ASSERT_TRUE(stream->Read(out, 2, nullptr));
    uint32_t read = 0;
    // Three bytes are left when five are asked for. The call fails but still reports the 3 it
    // found, and the position returns to 2, so the caller can ask again for 3.
    EXPECT_FALSE(stream->Read(out, 5, &read));
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(stream->Tell(), 2u);
    ASSERT_TRUE(stream->Read(out, 3, &read));
    EXPECT_EQ(std::string(out, 3), "cde");
}

TEST(FileStream, AccessBitsGuardTheHandle) {
    C_TEMP_FOLDER folder;
    const std::string path = folder.Write("data.bin", "abc");
    // Access 0 leaves the choice to the mode: mode 0 gives reading and mode 2 writing.
    std::unique_ptr<C_FILE_STREAM> reader = OpenFileStream(path.c_str(), 0, 0, 0, nullptr);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Access(), 1u);
    EXPECT_FALSE(reader->Write("x", 1, nullptr, false));

    std::unique_ptr<C_FILE_STREAM> writer = OpenFileStream(path.c_str(), 2, 0, 0, nullptr);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->Access(), 2u);
    char out;
    EXPECT_FALSE(writer->Read(&out, 1, nullptr));
    EXPECT_EQ(writer->GetSize(), 0u);  // mode 2 empties the file
}

TEST(FileStream, CreationModes) {
    struct C_CASE {
        uint32_t mode;
        bool existing;
        bool opens;
        const char* after;  // file contents after opening, null when there is no file
    };
    // Modes 0 and 3 keep an existing file, and 0 fails without one. Mode 1 empties the file or
    // creates it, 2 empties it but will not create it, and 4 keeps it or creates it. Mode 5
    // empties an existing file. Mode 9 is refused and leaves the old contents alone.
    const C_CASE cases[] = {
        {0, true, true, "old"}, {0, false, false, nullptr}, {1, true, true, ""},
        {1, false, true, ""},   {2, true, true, ""},        {2, false, false, nullptr},
        {3, true, true, "old"}, {4, false, true, ""},       {4, true, true, "old"},
        {5, true, true, ""},    {9, true, false, "old"},
    };
    for (const C_CASE& c : cases) {
        // Each case gets a new folder, so a file created by one cannot be found by the next.
        C_TEMP_FOLDER folder;
        const std::string path = folder.Path("f.bin");
        if (c.existing) {
            folder.Write("f.bin", "old");
        }
        const std::unique_ptr<C_FILE_STREAM> stream =
            OpenFileStream(path.c_str(), c.mode, 3, 0, nullptr);
        EXPECT_EQ(stream != nullptr, c.opens) << c.mode << " " << c.existing;
        if (c.after) {
            EXPECT_EQ(Contents(path), c.after) << c.mode << " " << c.existing;
        } else {
            // Contents would give an empty string here too, so the absence of the file is tested
            // directly.
            EXPECT_FALSE(std::ifstream(path).good()) << c.mode;
        }
    }
}

TEST(FileStream, AppendWritesAtTheEnd) {
    C_TEMP_FOLDER folder;
    const std::string path = folder.Write("log.txt", "one ");
    // Mode 0 keeps the old text, and flag 2 starts the position at its end, 4.
    std::unique_ptr<C_FILE_STREAM> stream = OpenFileStream(path.c_str(), 0, 2, 2, nullptr);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Tell(), 4u);
    ASSERT_TRUE(stream->Write("two", 3, nullptr, false));
    EXPECT_TRUE(CloseFileStream(std::move(stream)));
    EXPECT_EQ(Contents(path), "one two");
}

TEST(FileStream, NameIsKeptUpTo1023Characters) {
    char buffer[1] = {};
    const C_MEMORY_SOURCE source{buffer, 1};
    // Flag 4 keeps the long name away from the file system, so just the cut is tested: the open
    // succeeds and the name loses its tail.
    const std::string name(2000, 'n');
    const std::unique_ptr<C_FILE_STREAM> stream = OpenFileStream(name.c_str(), 0, 1, 4, &source);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Name(), std::string(1023, 'n'));
}

TEST(FileStream, ReadOnlySizeIsCached) {
    C_TEMP_FOLDER folder;
    const std::string path = folder.Write("grow.bin", "ab");
    const std::unique_ptr<C_FILE_STREAM> stream = OpenFileStream(path.c_str(), 0, 1, 0, nullptr);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetSize(), 2u);
    // The file doubles on disk while the stream is open, but the stream goes on reporting the size
    // it gave first.
    folder.Write("grow.bin", "abcd");
    EXPECT_EQ(stream->GetSize(), 2u);
}

TEST(StdioFile, ModesSeekOriginsAndSize) {
    C_TEMP_FOLDER folder;
    const std::string path = folder.Write("s.bin", "0123456789");
    // Mode 0 reads, mode 1 writes into an existing file without emptying it, and 3 is refused.
    EXPECT_EQ(C_STDIO_FILE::Open(path.c_str(), 3), nullptr);
    EXPECT_EQ(C_STDIO_FILE::Open(folder.Path("none").c_str(), 0), nullptr);

    std::unique_ptr<C_STDIO_FILE> file = C_STDIO_FILE::Open(path.c_str(), 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 10u);
    EXPECT_EQ(file->Tell(), 0u);
    char out[4] = {};
    // Origins 1 and 2 are the other way round from those of the file stream, so the numbers cannot
    // be carried over. Here 10 - 3 gives 7, then 7 - 2 gives 5.
    ASSERT_TRUE(file->Seek(-3, 1));  // from the end
    EXPECT_EQ(file->Tell(), 7u);
    ASSERT_TRUE(file->Seek(-2, 2));  // from the current position
    EXPECT_EQ(file->Tell(), 5u);
    // Asking for the size must not disturb the position, which is 5 before and after.
    EXPECT_EQ(file->GetSize(), 10u);
    EXPECT_EQ(file->Tell(), 5u);
    ASSERT_TRUE(file->Read(out, 4));
    EXPECT_EQ(std::string(out, 4), "5678");
    EXPECT_FALSE(file->Read(out, 4));  // only one byte is left
    EXPECT_FALSE(file->Write("x", 1));
    EXPECT_TRUE(file->Close());

    file = C_STDIO_FILE::Open(path.c_str(), 1);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Seek(2, 0));
    // Two bytes are replaced in place at 2 and the text's terminator is not written, so the digits
    // from 4 on survive.
    EXPECT_TRUE(file->WriteText("ab"));
    // Destroying the object takes the place of Close and has to come before the read-back, or text
    // still in a buffer could be missing from the file.
    file.reset();
    EXPECT_EQ(Contents(path), "01ab456789");
}

TEST(StdioFile, FileExists) {
    C_TEMP_FOLDER folder;
    folder.Write("here.txt", "");
    // An empty file still exists, and a null path is answered with false.
    EXPECT_TRUE(FileExists(folder.Path("here.txt").c_str()));
    EXPECT_FALSE(FileExists(folder.Path("there.txt").c_str()));
    EXPECT_FALSE(FileExists(nullptr));
}

}  // namespace
