#include "engine/platform/PlistShape.h"

#include <cstdint>
#include <vector>

namespace ember {
namespace {

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.';
}

bool isContainerName(std::string_view name) { return name == "array" || name == "dict"; }

// Opening container tags count wherever they appear, so nothing the library reads as a tag is
// missed. Closing tags count only outside comments, CDATA sections and processing instructions,
// so none the library skips can lower the count.
PlistShape measureXml(std::string_view b, size_t depthLimit) {
    PlistShape shape;
    size_t depth = 0;
    size_t pos = 0;
    auto skipTo = [&](size_t from, std::string_view end) {
        size_t at = b.find(end, from);
        return at == std::string_view::npos ? b.size() : at + end.size();
    };
    while ((pos = b.find('<', pos)) != std::string_view::npos) {
        std::string_view rest = b.substr(pos);
        ++shape.nodes;
        if (rest.substr(0, 4) == "<!--" || rest.substr(0, 9) == "<![CDATA[" || rest.substr(0, 2) == "<?") {
            // The end is looked for after the whole opening ("<!--->" does not close itself).
            const bool instruction = rest[1] == '?', comment = !instruction && rest[2] == '-';
            std::string_view end = instruction ? "?>" : comment ? "-->" : "]]>";
            size_t next = skipTo(pos + (instruction ? 2 : comment ? 4 : 9), end);
            // Opening tags inside still count (see above).
            for (size_t at = pos + 1; (at = b.find('<', at)) != std::string_view::npos && at < next; ++at) {
                size_t n = at + 1;
                while (n < b.size() && isNameChar(b[n])) ++n;
                if (isContainerName(b.substr(at + 1, n - at - 1)) && ++depth > shape.depth) shape.depth = depth;
            }
            pos = next;
        } else if (rest.substr(0, 2) == "</") {
            size_t n = pos + 2;
            while (n < b.size() && isNameChar(b[n])) ++n;
            if (isContainerName(b.substr(pos + 2, n - pos - 2)) && depth > 0) --depth;
            pos = n;
        } else {
            size_t n = pos + 1;
            while (n < b.size() && isNameChar(b[n])) ++n;
            std::string_view name = b.substr(pos + 1, n - pos - 1);
            size_t close = b.find('>', n);
            bool selfClosing = close != std::string_view::npos && close > pos + 1 && b[close - 1] == '/';
            if (isContainerName(name)) {
                // An empty container ("<array/>") is a level of its own, with nothing inside.
                if (depth + 1 > shape.depth) shape.depth = depth + 1;
                if (!selfClosing) ++depth;
            }
            pos = n;
        }
        if (shape.depth > depthLimit) break;
    }
    return shape;
}

// The binary form: "bplist00", the objects, a table of their offsets and a 32-byte trailer.
class BinaryPlist {
public:
    explicit BinaryPlist(std::string_view b) : b_(b) {}

    PlistShape measure(size_t depthLimit, size_t nodeLimit) {
        PlistShape shape;
        shape.readable = false;
        if (b_.size() < 8 + 32) return shape;
        size_t t = b_.size() - 32;
        offsetSize_ = static_cast<uint8_t>(b_[t + 6]);
        refSize_ = static_cast<uint8_t>(b_[t + 7]);
        uint64_t count = be(t + 8, 8), root = be(t + 16, 8), table = be(t + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return shape;
        if (count == 0 || root >= count || table >= t || count > (t - table) / offsetSize_) return shape;
        table_ = static_cast<size_t>(table);
        count_ = static_cast<size_t>(count);
        // Per object: its depth and the size of its expanded subtree, both saturating at the limits.
        std::vector<uint64_t> depth(count_, 0), nodes(count_, 0);
        std::vector<uint8_t> state(count_, 0);  // 0 unseen, 1 on the path, 2 done
        struct Frame {
            size_t object;
            size_t next;  // next child reference to look at
        };
        std::vector<Frame> path{{static_cast<size_t>(root), 0}};
        state[root] = 1;
        while (!path.empty()) {
            Frame& f = path.back();
            Container c = container(f.object);
            if (!c.ok) return shape;
            if (f.next < c.refs) {
                uint64_t child = be(c.first + f.next * refSize_, refSize_);
                ++f.next;
                if (child >= count_) return shape;
                // A dictionary's keys come first; the library asserts on a key that is no clean text.
                if (f.next <= c.keys && !isTextWithoutNul(static_cast<size_t>(child))) return shape;
                if (state[child] == 1) return shape;  // a loop: no tree at all
                if (state[child] == 0) {
                    state[child] = 1;
                    path.push_back({static_cast<size_t>(child), 0});
                }
                continue;
            }
            // Every child is done: this object's figures from theirs.
            uint64_t d = c.isContainer ? 1 : 0, n = 1, deepest = 0;
            for (size_t i = 0; i < c.refs; ++i) {
                uint64_t child = be(c.first + i * refSize_, refSize_);
                if (depth[child] > deepest) deepest = depth[child];
                n = n + nodes[child] > nodeLimit ? nodeLimit + 1 : n + nodes[child];
            }
            depth[f.object] = d + deepest > depthLimit ? depthLimit + 1 : d + deepest;
            nodes[f.object] = n;
            state[f.object] = 2;
            path.pop_back();
        }
        shape.readable = true;
        shape.depth = static_cast<size_t>(depth[root]);
        shape.nodes = static_cast<size_t>(nodes[root]);
        return shape;
    }

private:
    struct Container {
        bool ok = true;
        bool isContainer = false;
        size_t first = 0;  // where the references start
        size_t refs = 0;   // how many (a dictionary's keys and values together)
        size_t keys = 0;   // of which the first are keys (dictionaries only)
    };

    // The object's count and where its payload starts: the marker's low four bits, or an
    // integer object after it when they are all set.
    bool countOf(size_t& at, uint64_t& n) const {
        n = static_cast<uint8_t>(b_[at]) & 0x0f;
        ++at;
        if (n != 0x0f) return true;
        if (at >= table_) return false;
        uint8_t intMarker = static_cast<uint8_t>(b_[at]);
        size_t width = size_t{1} << (intMarker & 0x0f);
        if ((intMarker >> 4) != 0x1 || width > 8 || at + 1 + width > table_) return false;
        n = be(at + 1, width);
        at += 1 + width;
        return true;
    }

    // An ASCII (0x5) or UTF-16 (0x6) string object without a NUL character.
    bool isTextWithoutNul(size_t object) const {
        uint64_t offset = be(table_ + object * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= table_) return false;
        size_t at = static_cast<size_t>(offset);
        uint8_t kind = static_cast<uint8_t>(b_[at]) >> 4;
        uint64_t n = 0;
        if ((kind != 0x5 && kind != 0x6) || !countOf(at, n)) return false;
        size_t unit = kind == 0x5 ? 1 : 2;
        if (n > (table_ - at) / unit) return false;
        for (size_t i = 0; i < n; ++i) {
            bool nul = b_[at + i * unit] == 0 && (unit == 1 || b_[at + i * unit + 1] == 0);
            if (nul) return false;
        }
        return true;
    }

    uint64_t be(size_t at, size_t n) const {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v = v << 8 | static_cast<uint8_t>(b_[at + i]);
        return v;
    }

    Container container(size_t object) const {
        Container c;
        uint64_t offset = be(table_ + object * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= table_) return {false};
        size_t at = static_cast<size_t>(offset);
        uint8_t kind = static_cast<uint8_t>(b_[at]) >> 4;
        // 0xA array, 0xC set, 0xD dictionary: the others hold no references.
        if (kind != 0xA && kind != 0xC && kind != 0xD) return c;
        c.isContainer = true;
        uint64_t n = 0;
        if (!countOf(at, n)) return {false};
        if (kind == 0xD) {
            if (n > (table_ - at) / refSize_ / 2) return {false};
            c.keys = static_cast<size_t>(n);
            n *= 2;
        }
        if (n > (table_ - at) / refSize_) return {false};
        c.first = at;
        c.refs = static_cast<size_t>(n);
        return c;
    }

    std::string_view b_;
    size_t offsetSize_ = 0, refSize_ = 0, table_ = 0, count_ = 0;
};

}  // namespace

PlistShape measurePlist(std::string_view bytes, size_t depthLimit, size_t nodeLimit) {
    if (bytes.substr(0, 6) == "bplist") return BinaryPlist(bytes).measure(depthLimit, nodeLimit);
    return measureXml(bytes, depthLimit);
}

}  // namespace ember
