#include "road_properties.h"

#include "little_endian.h"
#include "marker_search.h"
#include "media_store_walk.h"
#include "menu_tables_reader.h"
#include "numbering_rule.h"
#include "package_reader.h"
#include "test_support.h"
#include "text_encoding.h"
#include "text_fields.h"

#include <algorithm>
#include <iterator>
#include <array>
#include <map>
#include <optional>

namespace quendra::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kSwitch = 0x02;

struct PartField {
    std::string_view file;
    std::size_t field, width;
};
constexpr std::array<PartField, 7> kParts{{
    {"hfmbyte.bin", 32, 3},
    {"hfmword.bin", 37, 3},
    {"main.ind", 67, 3},
    {"menu.bin", 88, 4},
    {"main.zip", 92, 4},
    {"Ti.zip", 96, 4},
    {"other.dat", 116, 4},
}};

// Menu types whose record is a text, and those whose record lists questions.
bool IsTextLeaf(char type) { return type == '@' || type == '`' || type == 'B' || type == 'C'; }
bool IsQuestionLeaf(char type) { return type == 'p' || type == 'd'; }

std::string WithoutSwitches(std::string text) {
    std::erase(text, kSwitch);
    return text;
}

std::string Shown(std::string_view gbk) {
    std::string text = GbkToUtf8(gbk);
    if (text.size() > 160) text = text.substr(0, 160) + "…";
    std::string shown;
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\t') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

// One leaf of the menu tree with what its record holds, decoded.
struct Leaf {
    std::vector<std::string> path;  // titles from the root down to the leaf's own
    std::vector<std::string> contents;
};

class RoadCheck {
public:
    explicit RoadCheck(const fs::path& folder) : folder_(folder) {}

    std::vector<std::string> Run(const GeneratedBook& book) {
        if (!ReadPackage()) return faults_;
        std::optional<MenuReading> menu = CheckMenu();
        for (const std::string& fault : NumberingRuleFaultsIn(folder_ / "all")) Fault("numbering rule: " + fault);
        for (const std::string& fault : MediaOffsetFaultsIn(folder_ / "all")) Fault("media offsets: " + fault);
        CheckRecords();
        if (menu) CheckTokens(*menu, book.texts);
        CheckFigureBlocks(book.figureTokens);
        return faults_;
    }

private:
    void Fault(std::string text) { faults_.push_back(std::move(text)); }
    std::string All(std::string_view name) const {
        fs::path path = folder_ / "all" / HostName(name);
        return fs::exists(path) ? ReadFile(path) : std::string();
    }

    // The package in the book folder, and the parts the device reads from it.
    bool ReadPackage() {
        std::vector<fs::path> packages;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_ / "book")) {
            if (entry.is_regular_file() && entry.path().extension().string().starts_with(".qv")) packages.push_back(entry.path());
        }
        if (packages.size() != 1) {
            Fault("package: " + std::to_string(packages.size()) + " package files in the book folder");
            return false;
        }
        std::string package = ReadFile(packages[0]);
        if (package.size() < kPackageHeadSize) {
            Fault("package: shorter than its head");
            return false;
        }
        std::string library = package.substr(kPackageHeadSize);
        for (const PartField& part : kParts) {
            std::string file = All(part.file);
            std::string_view inPackage = PartAt(library, part.field, part.width, file.size());
            if (inPackage != file) Fault("package: the part \"" + std::string(part.file) + "\" is not the file of \"all\"");
            parts_[std::string(part.file)] = std::string(inPackage);
        }
        return faults_.empty();
    }
    const std::string& Part(std::string_view name) { return parts_[std::string(name)]; }

    // A record of a compressed library decoded to its switch-marked line.
    std::optional<std::string> Decode(std::string_view compressed, std::uint32_t offset, std::size_t symbols) {
        return DecodeTwoCodes(Part("hfmbyte.bin"), Part("hfmword.bin"), CodedRecordAt(compressed, offset), symbols);
    }

    // The menu tables against "Menu.txt": levels of one digit from 1 to 9,
    // and a tree of the same lines in the same order at the same depths.
    std::optional<MenuReading> CheckMenu() {
        std::string menuText = All("Menu.txt");
        std::vector<std::string_view> lines = CompleteLines(menuText);
        std::vector<int> depths;
        std::vector<int> branchLevels;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            std::vector<std::string_view> fields = SplitFields(lines[k], '\t');
            std::string_view level = FieldAt(fields, 0);
            if (level.size() != 1 || level[0] < '1' || level[0] > '9') {
                Fault("menu: Menu.txt line " + std::to_string(k) + " has the level \"" + Shown(level) + "\"");
                return std::nullopt;
            }
            int value = level[0] - '0';
            while (!branchLevels.empty() && branchLevels.back() >= value) branchLevels.pop_back();
            depths.push_back(static_cast<int>(branchLevels.size()));
            if (FieldAt(fields, 3).empty()) branchLevels.push_back(value);
        }
        const std::string& menu = Part("menu.bin");
        if (menu.size() < 8) {
            Fault("menu: menu.bin has no head");
            return std::nullopt;
        }
        std::uint32_t titlesAt = ReadLittleEndianAt(menu, 4, 4);
        if (titlesAt < 8 || titlesAt > menu.size()) {
            Fault("menu: menu.bin names its titles outside itself");
            return std::nullopt;
        }
        MenuReading reading = ReadMenuTables(std::string_view(menu).substr(8, titlesAt - 8), std::string_view(menu).substr(titlesAt));
        if (!reading.fault.empty()) {
            Fault("menu: " + reading.fault);
            return std::nullopt;
        }
        if (reading.nodes.size() != lines.size()) {
            Fault("menu: the tree has " + std::to_string(reading.nodes.size()) + " entries, Menu.txt " +
                  std::to_string(lines.size()) + " lines");
            return std::nullopt;
        }
        for (std::size_t k = 0; k < lines.size(); ++k) {
            std::vector<std::string_view> fields = SplitFields(lines[k], '\t');
            std::string title(FieldAt(fields, 1));
            // A "~~~" counts where a character begins, as the menu library reads it.
            for (std::size_t at = FindMarker(title, "~~~"); at != std::string::npos; at = FindMarker(title, "~~~", at + 1)) {
                title.replace(at, 3, "\t");
            }
            const MenuNode& node = reading.nodes[k];
            std::string_view type = FieldAt(fields, 2);
            bool branch = FieldAt(fields, 3).empty();
            if (node.title != title || type.size() != 1 || node.type != type[0] || node.branch != branch ||
                node.depth != depths[k] || (!branch && node.value != LeadingNumber(FieldAt(fields, 3)))) {
                Fault("menu: entry " + std::to_string(k) + " \"" + Shown(node.title) + "\" at depth " +
                      std::to_string(node.depth) + " is not Menu.txt line \"" + Shown(lines[k]) + "\" at depth " +
                      std::to_string(depths[k]));
            }
            // The device reads a title up to the line feed that ends its record.
            if (node.title.find('\x0A') != std::string::npos) {
                Fault("menu: entry " + std::to_string(k) + " \"" + Shown(node.title) + "\" holds a line feed");
            }
        }
        return reading;
    }

    // Every record of "main.zip" against its line of "ZhuKu.txt", every
    // question that a kind-3 record names against its line of "Ti.txt".
    void CheckRecords() {
        std::string libraryText = All("ZhuKu.txt");
        std::string questionText = All("Ti.txt");
        std::vector<std::string_view> library = CompleteLines(libraryText);
        std::vector<std::string_view> questions = CompleteLines(questionText);
        const std::string& index = Part("main.ind");
        const std::string& main = Part("main.zip");
        if (index.size() != 3 * library.size()) {
            Fault("records: main.ind has " + std::to_string(index.size() / 3) + " entries for " +
                  std::to_string(library.size()) + " lines of ZhuKu.txt");
        }
        for (std::size_t k = 0; k < library.size() && 3 * k + 3 <= index.size(); ++k) {
            std::uint32_t offset = ReadLittleEndianAt(index, 3 * k, 3);
            std::vector<std::string_view> fields = SplitFields(library[k], '\t');
            std::string_view kind = FieldAt(fields, 0);
            std::string what = "record " + std::to_string(k) + " (\"" + Shown(library[k]) + "\")";
            if (kind == "1") {
                std::string_view payload = library[k].substr(2);
                std::string decoded = CheckText(main, offset, payload, what);
                texts_[k] = WithoutSwitches(decoded);
            } else if (kind == "3") {
                if (ReadLittleEndianAt(main, offset, 2) != fields.size() - 1) Fault("records: " + what + " has another count");
                for (std::size_t f = 1; f < fields.size(); ++f) {
                    auto number = static_cast<std::size_t>(LeadingNumber(fields[f]));
                    if (number >= questions.size()) continue;  // the numbering rule says so
                    std::uint32_t at = ReadLittleEndianAt(main, offset + 2 + 4 * (f - 1), 4);
                    std::string decoded = CheckText(Part("Ti.zip"), at, questions[number],
                                                    "question " + std::to_string(number) + " of " + what);
                    questionsOf_[k].push_back(WithoutSwitches(decoded));
                }
            } else if (kind == "2" || kind == "4") {
                std::size_t count = fields.size() - 1;
                bool same = ReadLittleEndianAt(main, offset, 2) == (kind == "4" ? count / 2 : count);
                for (std::size_t f = 1; f < fields.size(); ++f) {
                    same = same && ReadLittleEndianAt(main, offset + 2 + 4 * (f - 1), 4) == LeadingNumber(fields[f]);
                }
                if (!same) Fault("records: " + what + " does not hold its numbers");
            } else if (kind == "5") {
                if (ReadLittleEndianAt(main, offset, 4) != LeadingNumber(FieldAt(fields, 1)) ||
                    ReadLittleEndianAt(main, offset + 4, 4) != LeadingNumber(FieldAt(fields, 2))) {
                    Fault("records: " + what + " does not hold its word range");
                }
            }
        }
    }

    // A text record decoded, checked against its line and for its style tags.
    std::string CheckText(std::string_view compressed, std::uint32_t offset, std::string_view line, const std::string& what) {
        std::string expected = SwitchMarked(line);
        std::optional<std::string> decoded = Decode(compressed, offset, expected.size());
        if (!decoded) {
            Fault("records: " + what + " does not decode");
            return {};
        }
        if (*decoded != expected) {
            Fault("records: " + what + " decodes to \"" + Shown(WithoutSwitches(*decoded)) + "\"");
        }
        std::string text = WithoutSwitches(*decoded);
        for (std::string_view field : SplitFields(text, '\t')) {
            for (const std::string& fault : UnpairedStyleTags(field)) Fault("style tags: " + what + ": " + fault);
        }
        return *decoded;
    }

    // Every token once in what the leaves hold, in a leaf at or below its anchor.
    void CheckTokens(const MenuReading& menu, const std::vector<ExpectedText>& texts) {
        std::vector<Leaf> leaves;
        std::vector<std::string> path;
        for (const MenuNode& node : menu.nodes) {
            path.resize(static_cast<std::size_t>(node.depth));
            path.push_back(node.title);
            if (node.branch) continue;
            Leaf leaf{path, {}};
            auto record = static_cast<std::size_t>(node.value);
            if (IsTextLeaf(node.type) && texts_.contains(record)) leaf.contents.push_back(texts_[record]);
            if (IsQuestionLeaf(node.type) && questionsOf_.contains(record)) leaf.contents = questionsOf_[record];
            leaves.push_back(std::move(leaf));
        }
        for (const ExpectedText& text : texts) {
            std::size_t found = 0;
            bool underAnchor = false;
            for (const Leaf& leaf : leaves) {
                for (const std::string& content : leaf.contents) {
                    for (std::size_t at = content.find(text.token); at != std::string::npos; at = content.find(text.token, at + 1)) {
                        ++found;
                        underAnchor = underAnchor || std::ranges::any_of(leaf.path, [&](const std::string& title) {
                                          return title.find(text.anchor) != std::string::npos;
                                      });
                    }
                }
            }
            if (found != 1 || !underAnchor) {
                Fault("texts: \"" + text.token + "\" is found " + std::to_string(found) + " times in the leaves" +
                      (found > 0 && !underAnchor ? ", none below \"" + Shown(text.anchor) + "\"" : ""));
            }
        }
    }

    // Every figure block token once in the texts of the figure block records.
    void CheckFigureBlocks(const std::vector<std::string>& tokens) {
        const std::string& store = Part("other.dat");
        std::vector<std::string> blocks;
        for (std::uint64_t offset : WalkMediaStore(folder_ / "all" / "other.dat").recordStarts) {
            std::optional<MediaRecordContent> record = ReadMediaRecord(store, static_cast<std::uint32_t>(offset), true);
            if (record && record->type == 0xFF) blocks.push_back(record->title);
        }
        for (const std::string& token : tokens) {
            std::size_t found = 0;
            for (const std::string& block : blocks) {
                for (std::size_t at = block.find(token); at != std::string::npos; at = block.find(token, at + 1)) ++found;
            }
            if (found != 1) Fault("figure blocks: \"" + token + "\" is found " + std::to_string(found) + " times");
        }
    }

    fs::path folder_;
    std::vector<std::string> faults_;
    std::map<std::string, std::string> parts_;
    std::map<std::size_t, std::string> texts_;                     // by record
    std::map<std::size_t, std::vector<std::string>> questionsOf_;  // by record
};

// A style tag at `at`: its name and whether it closes; nothing for any other text.
struct StyleTag {
    std::string_view name;
    bool closing = false;
    std::size_t length = 0;
};
std::optional<StyleTag> StyleTagAt(std::string_view text, std::size_t at) {
    static constexpr std::string_view kNames[] = {"b", "i", "u", "sub", "sup", "udot", "font"};
    if (text[at] != '<') return std::nullopt;
    bool closing = at + 1 < text.size() && text[at + 1] == '/';
    std::size_t nameAt = at + 1 + closing;
    for (std::string_view name : kNames) {
        if (text.substr(nameAt, name.size()) != name) continue;
        std::size_t end = nameAt + name.size();
        if (end < text.size() && text[end] == '>') return StyleTag{name, closing, end + 1 - at};
        if (!closing && name == "font" && end < text.size() && text[end] == ' ') {
            std::size_t close = text.find('>', end);
            if (close != std::string_view::npos) return StyleTag{name, false, close + 1 - at};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string SwitchMarked(std::string_view line) {
    std::string text;
    std::ranges::copy_if(line, std::back_inserter(text), [](char byte) { return byte != '\x01' && byte != kSwitch; });
    while (!text.empty() && text.back() == '\r') text.pop_back();
    text += '\n';
    std::string marked;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            marked += text[i++];
            continue;
        }
        marked += kSwitch;
        while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80) {
            marked += text.substr(i, 2);
            i += 2;
        }
        if (i < text.size()) marked += kSwitch;
    }
    return marked;
}

std::vector<std::string> UnpairedStyleTags(std::string_view text) {
    std::vector<std::string> faults;
    std::map<std::string_view, int> open;
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::optional<StyleTag> tag = StyleTagAt(text, at);
        if (!tag) continue;
        if (!tag->closing) {
            ++open[tag->name];
        } else if (open[tag->name] == 0) {
            faults.push_back("</" + std::string(tag->name) + "> closes what is not open in \"" + Shown(text) + "\"");
        } else {
            --open[tag->name];
        }
        at += tag->length - 1;
    }
    for (const auto& [name, count] : open) {
        if (count > 0) faults.push_back("<" + std::string(name) + "> is left open in \"" + Shown(text) + "\"");
    }
    return faults;
}

std::vector<std::string> RoadFaults(const fs::path& workingFolder, const GeneratedBook& book) {
    return RoadCheck(workingFolder).Run(book);
}

}  // namespace quendra::testing
