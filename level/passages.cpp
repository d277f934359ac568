/*
 * Parses keyword and value pairs into passage records, ties each record to two nodes of the
 * landmark graph, and opens or closes the graph edges between them. The calls build on each other:
 * loading fills the table and forgets any earlier graph, linking stores the graph and the nodes,
 * and only then can closing the blocked passages reach the edges. Each record also keeps its own
 * open flag, which changes even when the passage has no nodes.
 */
#include "level/passages.h"

#include <cstring>

#include "io/file_stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"
#include "navigation/landmark_graph.h"
#include "navigation/road_network.h"
#include "platform/ascii.h"

namespace {

// Every word of the level's small text files holds at most 255 characters.
constexpr uint32_t kWordSize = 256;

bool Is(const char* word, const char* keyword) {
    return platform::AsciiEqualNoCase(word, keyword);
}

}  // namespace

bool C_PASSAGE_TABLE::LoadPassages(const char* name) {
    Clear();
    return ParseWholeFile(name, "a passage list", [this, name](const char* data, uint32_t size) {
        LoadFromMemory(data, size, name);
    });
}

void C_PASSAGE_TABLE::LoadFromMemory(const char* data, uint32_t size, std::string_view fileName) {
    Clear();
    C_TEXT_SCANNER scanner(data, size);
    // With '=' among the separators, "NAME=Gate" and "NAME Gate" both read as the two words NAME
    // and Gate.
    scanner.SetSeparators(" ,\t\r\n=");
    char keyword[kWordSize];
    char value[kWordSize];
    // A word too long for its buffer ends the file, keeping what was read before it.
    uint32_t from = scanner.Position();
    while (ReadWordOrWarn(scanner, keyword, kWordSize, fileName)) {
        from = scanner.Position();
        const bool known = Is(keyword, "NAME") || Is(keyword, "LANDMARK1") ||
                           Is(keyword, "LANDMARK2") || Is(keyword, "BEGINNING") ||
                           Is(keyword, "ORIENTED") || Is(keyword, "USE1TO2") ||
                           Is(keyword, "USE2TO1") || Is(keyword, "SIMPLEGO");
        // Only the unknown word itself is skipped. Its value is then read as the next keyword, so
        // "COLOUR=RED" gives two warnings, one for each word.
        if (!known) {
            WarnInText(fileName, scanner, scanner.Position(), "unknown word %s skipped", keyword);
            continue;
        }
        // The value is taken before checking that a passage exists, so a pair standing before the
        // first NAME is dropped whole and the reading stays in step.
        if (!ReadWordOrWarn(scanner, value, kWordSize, fileName, keyword)) {
            return;
        }
        if (Is(keyword, "NAME")) {
            // Each NAME starts a new record, even when the name was used before; the pairs that
            // follow apply to this newest one.
            m_passages.emplace_back().name = value;
            continue;
        }
        if (m_passages.empty()) {
            // Nothing to apply it to before the first NAME.
            WarnInText(fileName, scanner, scanner.Position(), "%s before the first NAME ignored",
                       keyword);
            continue;
        }
        C_PASSAGE& passage = m_passages.back();
        if (Is(keyword, "LANDMARK1")) {
            passage.landmark1 = value;
        } else if (Is(keyword, "LANDMARK2")) {
            passage.landmark2 = value;
        } else if (Is(keyword, "BEGINNING")) {
            // Only the word BLOCKED, in any letter case, makes a passage start closed; every other
            // value leaves it open.
            passage.initiallyOpen = !Is(value, "BLOCKED");
        } else if (Is(keyword, "ORIENTED")) {
            // Anything but FALSE sets the flag, so "ORIENTED=0" makes the passage one-way.
            // SIMPLEGO below reads its value in the same way.
            passage.oriented = !Is(value, "FALSE");
        } else if (Is(keyword, "USE1TO2")) {
            passage.use1To2 = value;
        } else if (Is(keyword, "USE2TO1")) {
            passage.use2To1 = value;
        } else {
            passage.simpleGo = !Is(value, "FALSE");
        }
        from = scanner.Position();
    }
    // The last passage, when the text ends before it names both its landmarks.
    if (!m_passages.empty() && scanner.OnlySeparatorsFrom(from)) {
        const C_PASSAGE& last = m_passages.back();
        if (last.landmark1.empty() || last.landmark2.empty()) {
            WarnInText(fileName, scanner, scanner.Position(),
                       "the file ends inside passage %s, before its %s", last.name.c_str(),
                       last.landmark1.empty() ? "LANDMARK1" : "LANDMARK2");
        }
    }
}

void C_PASSAGE_TABLE::LinkPassages(const C_ROAD_NETWORK& roads, C_LANDMARK_GRAPH& graph) {
    m_graph = &graph;
    for (C_PASSAGE& passage : m_passages) {
        const C_ROAD_LANDMARK* first = roads.FindLandmarkByName(passage.landmark1.c_str());
        const C_ROAD_LANDMARK* second = roads.FindLandmarkByName(passage.landmark2.c_str());
        // Both names must resolve, or the record keeps its nodes as they are, null after a fresh
        // load, and opening it later touches no edge.
        if (first == nullptr || second == nullptr) {
            continue;
        }
        passage.node1 = graph.FindBySource(first);
        passage.node2 = graph.FindBySource(second);
    }
}

// Call this after LinkPassages: without a graph and nodes, SetPassageOpen would only change the
// flag and the edges would stay as built.
void C_PASSAGE_TABLE::CloseBlockedPassages() {
    for (int32_t i = 0; i < PassageCount(); ++i) {
        if (!m_passages[i].initiallyOpen) {
            SetPassageOpen(i, false);
        }
    }
}

void C_PASSAGE_TABLE::SetPassageOpen(int32_t index, bool open) {
    if (index < 0 || index >= PassageCount()) {
        return;
    }
    C_PASSAGE& passage = m_passages[index];
    if (m_graph != nullptr && passage.node1 != nullptr && passage.node2 != nullptr) {
        if (passage.oriented) {
            m_graph->SetEdgeOpen(open, passage.node1, passage.node2);
        } else {
            m_graph->SetEdgesOpen(open, passage.node1, passage.node2);
        }
    }
    passage.open = open;
}

const C_PASSAGE* C_PASSAGE_TABLE::PassageAt(int32_t index) const {
    return index >= 0 && index < PassageCount() ? &m_passages[index] : nullptr;
}

int32_t C_PASSAGE_TABLE::PassageIndex(const char* name) const {
    if (name == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < PassageCount(); ++i) {
        // When names repeat, the first record in file order is found.
        if (m_passages[i].name == name) {
            return i;
        }
    }
    return -1;
}

void C_PASSAGE_TABLE::Clear() {
    // Pointers obtained from PassageAt are dangling after this, and a reloaded table must be
    // linked again before it can affect the graph.
    m_passages.clear();
    m_graph = nullptr;
}
