// The turn event log's image as a saved game carries it: the bytes after its length word. The
// reader never reports more bytes than it was given, and what it keeps writes an image that reads
// back to the same image.
#include "FuzzSupport.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Turn/TurnEventLog.h"

#include <vector>

namespace {
// The image the log writes, without its length word.
std::vector<uint8_t> Image(const CTurnEventLog& log) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    log.Save(&buffer);
    FUZZ_CHECK(buffer.GetPosition() >= 4);
    return std::vector<uint8_t>(buffer.GetDataPointer() + 4, buffer.GetDataPointer() + buffer.GetPosition());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CXR2TurnEventLog log;
    int32_t read = 0;
    log.Load(data, static_cast<uint32_t>(size), &read);
    FUZZ_CHECK(read >= 0 && static_cast<size_t>(read) <= size);
    const std::vector<uint8_t> first = Image(log);
    log.Clear(1);

    CXR2TurnEventLog again;
    again.Load(first.data(), static_cast<uint32_t>(first.size()), &read);
    FUZZ_CHECK(static_cast<size_t>(read) == first.size());
    const bool same = Image(again) == first;
    again.Clear(1);
    FUZZ_CHECK(same);
    return 0;
}
