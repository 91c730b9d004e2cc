#pragma once
// The lines a player sent, with a recall cursor that walks back and forth through them.

#include <string>
#include <vector>

class CChatHistory {
public:
    CChatHistory() = default;
    virtual ~CChatHistory() = default;

    // A line already kept changes nothing; a new one goes last and the cursor past it.
    void Add(const char* line);
    // Empty text past either end, from where the walk starts again.
    std::string Previous();
    std::string Next();
    // Removes the first equal line only when it is the one under the cursor; always TRUE.
    bool Remove(const char* line);
    bool IsEmpty() const { return m_Lines.empty(); }

private:
    std::vector<std::string> m_Lines;
    int m_nCursor = -1;
};
