// The shell answers every operation of the hook interfaces it installs, or lists it with the reason
// it keeps the model's default: the table is held to the interfaces as their headers declare them.
#include "Shell/ShellHookCoverage.h"

#include "Core/ModelServices.h"
#include "MapView/MapViewHooks.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellOnlineHooks.h"
#include "Shell/ShellTurnHooks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// The path is taken from the folder above HALVANE_CONTENT_DIR. A file that cannot be opened throws
// nothing and yields an empty string, which VirtualOperations turns into a test failure.
std::string ReadSourceFile(const std::string& relative) {
    std::ifstream in(std::string(HALVANE_CONTENT_DIR) + "/../" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text without its comments.
std::string StripComments(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            // Leaves i on the newline, which is then copied below, so the code before and after a
            // line comment stays on separate lines. A comment that runs to the end of the text
            // ends the copy.
            i = text.find('\n', i);
            if (i == std::string::npos) {
                break;
            }
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i);
            if (i == std::string::npos) {
                break;
            }
            // find stopped on the '*'. This step and the loop's own increment pass both closing
            // characters, and nothing is copied in the comment's place.
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte can be.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The names of the virtual operations a class definition of the header declares (destructors left
// out). A "virtual" whose name cannot be read fails the test, so a declaration the reading does not
// understand cannot slip past.
std::set<std::string> VirtualOperations(const std::string& header, const std::string& className) {
    const std::string text = StripComments(ReadSourceFile(header));
    // ASSERT_ macros need a void function, so reading goes on after a failure here. An empty text
    // then finds no class and returns an empty set.
    EXPECT_FALSE(text.empty()) << header << " could not be read";
    size_t at = 0;
    size_t open = std::string::npos;
    while ((at = text.find("class " + className, at)) != std::string::npos) {
        const size_t end = at + 6 + className.size();
        at = end;
        // The match is only the start of a longer class name, as "class IFoo" is in "class
        // IFooBar".
        if (end < text.size() && IsNameChar(text[end])) {
            continue;
        }
        // Whichever comes first decides: ';' is a forward declaration and the search goes on, '{'
        // opens the definition, with any base list skipped on the way.
        const size_t stop = text.find_first_of(";{", end);
        if (stop != std::string::npos && text[stop] == '{') {
            open = stop;
            break;
        }
    }
    std::set<std::string> names;
    if (open == std::string::npos) {
        ADD_FAILURE() << "no definition of " << className << " in " << header;
        return names;
    }
    size_t close = open + 1;
    for (int depth = 1; close < text.size() && depth > 0; ++close) {
        depth += text[close] == '{' ? 1 : text[close] == '}' ? -1 : 0;
    }
    // The loop leaves close one past the matching brace, hence the 2. For "{ab}" open is 0 and
    // close is 4, so two characters from index 1 give "ab".
    const std::string body = text.substr(open + 1, close - open - 2);
    for (size_t v = body.find("virtual"); v != std::string::npos; v = body.find("virtual", v + 7)) {
        // Skips "virtual" inside a longer identifier; 7 is the keyword's length.
        if ((v > 0 && IsNameChar(body[v - 1])) || IsNameChar(body[v + 7])) {
            continue;
        }
        // The name is read backwards from the first parenthesis, so the return type needs no
        // parsing: "virtual bool IsCached(" gives "IsCached". Overloads share one entry in the
        // set.
        const size_t paren = body.find('(', v);
        size_t nameEnd = paren;
        while (nameEnd > v && std::isspace(static_cast<unsigned char>(body[nameEnd - 1])) != 0) {
            --nameEnd;
        }
        size_t nameStart = nameEnd;
        while (nameStart > v && IsNameChar(body[nameStart - 1])) {
            --nameStart;
        }
        // Besides a missing parenthesis, this catches an operator such as "operator==(", where no
        // name character precedes the parenthesis, and a walk back that ran into the keyword
        // itself.
        if (paren == std::string::npos || nameStart == nameEnd || nameStart <= v + 7) {
            ADD_FAILURE() << "a virtual declaration of " << className << " could not be read: " << body.substr(v, 80);
            continue;
        }
        if (body[nameStart - 1] != '~') {
            names.insert(body.substr(nameStart, nameEnd - nameStart));
        }
    }
    return names;
}

TEST(ShellHookCoverage, EveryOperationIsAnsweredOrListedWithItsReason) {
    std::map<std::string, std::set<std::string>> listed;
    std::vector<std::string> notYetAnswered;
    for (const HookOperation& row : ShellHookOperations()) {
        const std::string name = std::string(row.hookInterface) + "::" + row.operation;
        // insert reports false for a name already in the set, which is how a duplicate row shows.
        EXPECT_TRUE(listed[row.hookInterface].insert(row.operation).second) << name << " is listed twice";
        if (row.answer == HookAnswer::Overridden) {
            EXPECT_TRUE(row.overridden) << name << " is listed as answered, but the installed hook object keeps "
                                        << "the default: override it or list it with a reason";
            continue;
        }
        // Any answer other than Overridden must match a hook that still keeps the default, so a
        // row goes stale, and fails, once the override is written.
        EXPECT_FALSE(row.overridden) << name << " is overridden now: list it as answered";
        EXPECT_TRUE(row.reason != nullptr && row.reason[0] != '\0') << name << " is listed without a reason";
        if (row.answer == HookAnswer::NotYetAnswered) {
            notYetAnswered.push_back(name + ": " + row.reason);
        }
    }
    for (const HookInterfaceFile& file : ShellHookInterfaceFiles()) {
        const std::set<std::string> declared = VirtualOperations(file.header, file.hookInterface);
        // Without this an interface that read as empty would pass the first loop below with
        // nothing compared.
        EXPECT_GT(declared.size(), 0u) << file.hookInterface;
        // An interface with no rows gets an empty set here, so each of its declared operations
        // fails below.
        const std::set<std::string>& rows = listed[file.hookInterface];
        for (const std::string& operation : declared) {
            EXPECT_TRUE(rows.count(operation) > 0)
                << file.hookInterface << "::" << operation << " has no row in the shell's hook table "
                << "(ShellHookCoverage.cpp): answer it in the shell's hook object, or list it with its reason";
        }
        for (const std::string& operation : rows) {
            EXPECT_TRUE(declared.count(operation) > 0)
                << file.hookInterface << "::" << operation << " is listed but not declared in " << file.header;
        }
        // Must come last, as rows refers into this entry. What remains in listed after the loop
        // belongs to interfaces that no header was named for.
        listed.erase(file.hookInterface);
    }
    for (const auto& [hookInterface, rows] : listed) {
        ADD_FAILURE() << hookInterface << " has rows but no header in ShellHookInterfaceFiles()";
    }
    // What the running game still drops, for whoever reads the test's output.
    for (const std::string& line : notYetAnswered) {
        std::cout << "not yet answered: " << line << "\n";
    }
}

// The table speaks of the objects the program installs.
TEST(ShellHookCoverage, TheTablesObjectsAreTheInstalledOnes) {
    ModelServices none;
    ScopedModelServices clean(none);
    InstallShellServices();
    const ModelServices& installed = Services();
    // dynamic_cast gives null both for an empty slot and for an object of another class, so one
    // check covers both. EXPECT_ rather than ASSERT_ lets the removal at the end run after a
    // mismatch.
    EXPECT_NE(dynamic_cast<GalaxyMapViewHooks*>(installed.mapView), nullptr);
    EXPECT_NE(dynamic_cast<ShellInterfaceHooks*>(installed.interfaceHooks), nullptr);
    EXPECT_NE(dynamic_cast<ShellGameFolders*>(installed.folders), nullptr);
    EXPECT_NE(dynamic_cast<ShellPopupHooks*>(installed.popups), nullptr);
    EXPECT_NE(dynamic_cast<ShellTurnHooks*>(installed.turn), nullptr);
    EXPECT_NE(dynamic_cast<ShellGameFlowHooks*>(installed.gameFlow), nullptr);
    EXPECT_NE(dynamic_cast<ShellBattleHooks*>(installed.battles), nullptr);
    EXPECT_NE(dynamic_cast<ShellOnlineHooks*>(installed.online), nullptr);
    RemoveShellServices();
}

} // namespace
