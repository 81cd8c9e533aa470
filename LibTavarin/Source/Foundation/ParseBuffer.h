// The line-oriented text scanner of the text-file readers (string tables, the command line, star
// names, campaigns, layout expressions): a text, a current position and the end of the current
// line, with small steps from which each reader builds its own grammar. "Blank" means the space
// character only; tabs are ordinary characters. No step reads past the length or a zero byte.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ParseBuffer {
public:
    // An owned, zero-filled buffer of 128 bytes.
    ParseBuffer();
    ~ParseBuffer();
    ParseBuffer(const ParseBuffer&) = delete;
    ParseBuffer& operator=(const ParseBuffer&) = delete;

    // Grows an owned buffer to at least size bytes (it never shrinks), then zero-fills it and
    // empties the text (the line end is unknown again). A borrowed buffer is left alone.
    void SetBufferSize(uint32_t size);
    // Forgets a borrowed buffer or frees an owned one.
    void Release();
    // Borrows the caller's bytes (not freed, size bytes of text); null memory leaves it empty.
    void Attach(char* memory, uint32_t size);
    // Copies a zero-terminated text; the buffer holds at least size bytes (text length + 1 for 0).
    void SetText(const char* text, uint32_t size = 0);
    // Copies n bytes of data.
    void SetData(const void* bytes, uint32_t n);
    // Zero-fills the buffer; the text becomes empty.
    void Clear();
    // Copies up to n bytes from the position and moves past them; answers how many.
    uint32_t Read(void* out, uint32_t n);
    // Writes width bytes at the offset: the text, then blanks (a longer text is cut).
    void WriteField(const char* text, uint32_t offset, uint32_t width);

    // Moves the line end from the position to the next CR, LF, zero byte or the end of the text.
    int32_t FindLineEnd();
    // The characters from the position to the line end (found first when not yet known).
    int32_t LineLength();
    // Moves the line end to the end of the line's content: before CR, LF, a zero byte or a "//"
    // comment ("://" is not a comment, so addresses survive).
    int32_t FindContentEnd();
    // Moves the line end back over trailing blanks, never before the position.
    void TrimLineEnd();
    // Steps over blanks within the line.
    void SkipSpaces();
    // Steps over the word at the position and the blanks after it, within the line.
    void SkipWord();
    // Advances within the line until the character; 0 when it stopped on it, 1 otherwise (nothing
    // is found while the line end is unknown).
    int32_t ScanTo(char c);
    // Replaces every from by to between the position and the line end; answers 1.
    int32_t ReplaceChar(char from, char to);
    // Moves to the start of the next line that has characters (a run of line breaks is one step).
    void NextLine();
    // Moves to the next line with content (leading blanks skipped, comments and trailing blanks cut
    // off by the line end); 0 when one was found, 1 at the end of the text. When given, lineSteps
    // counts the NextLine steps taken on the way.
    int32_t NextContentLine(uint32_t* lineSteps = nullptr);
    // Skips delimiters, then answers the token up to the next delimiter (the position is left on
    // it) with its length and start offset; null when no token is left or no delimiters are given.
    const char* NextToken(const char* delimiters, int32_t* length = nullptr, uint32_t* start = nullptr);
    // Removes every blank from the text; the position goes back to the line start.
    void RemoveSpaces();
    // Evaluates the integer expression of the text (after an "=" on the line, when there is one),
    // strictly left to right: "2+3*4" is 20. A group opened with "(" is evaluated first. Division
    // and remainder by zero give 0.
    int32_t EvaluateExpression();
    // Replaces every occurrence of each token (those of the list in its order, else every key of
    // the map in key order) by the map's value for it.
    void ReplaceTokens(const std::map<std::string, std::string>& values,
                       const std::vector<std::string>* tokens = nullptr);

    // Access for the readers built on the steps above.
    const char* GetBuffer() const { return m_buffer; }
    const char* GetCurrent() const { return m_buffer ? m_buffer + m_position : nullptr; }
    char CurrentChar() const { return InText(m_position) ? m_buffer[m_position] : '\0'; }
    // True when the position is on a zero byte or at the end of the text.
    bool AtEnd() const { return !InText(m_position); }
    int32_t GetLength() const { return m_length; }
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetPosition() const { return m_position; }
    void SetPosition(uint32_t position);
    int32_t GetLineEnd() const { return m_lineEnd; }
    uint32_t GetLineStart() const { return m_lineStart; }
    bool IsBorrowed() const { return (m_flags & kBorrowed) != 0; }

private:
    static constexpr uint32_t kBorrowed = 1;

    // True when offset holds a character of the text (below the length and not a zero byte).
    bool InText(int64_t offset) const {
        return m_buffer != nullptr && offset >= 0 && offset < m_length && m_buffer[offset] != '\0';
    }
    // Where steps within the line stop: the line end when known, else the text's own end.
    int64_t WithinLineLimit() const;
    void FreeOwned();

    uint32_t m_flags = 0;
    char* m_buffer = nullptr;
    int32_t m_length = 0;
    uint32_t m_capacity = 0;
    uint32_t m_position = 0;
    int32_t m_lineEnd = -1;
    uint32_t m_lineStart = 0;
};

// A copy of the text without blanks.
std::string RemoveBlanks(const std::string& text);
// Replaces the first occurrence of what; true when there was one.
bool ReplaceFirst(std::string& text, const std::string& what, const std::string& replacement);
// Appends every part of the path between "/" and "\" separators (empty parts included) and answers
// the list's size; only the first 259 characters of the path count. A null or empty path gives 0.
int32_t SplitPath(const char* path, std::vector<std::string>& parts);
