/*
 * Reads JSON and hands out typed values, turning each mismatch into an Error that names the file
 * and the field. Load reads the bytes and passes them to Parse, which builds the document and its
 * root node. From there Member and At step down to child nodes, extending the path as they go, and
 * the As methods check and convert the value reached. Nodes share ownership of the document and
 * its name, so a node stays usable after its ContentFile is gone.
 */
#include "platform/ContentFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace platform {
namespace {

// Member names come from the file: one with a control character in it must
// not break the message's single line.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += fmt::format("\\u{:04x}", u);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// The root pointer is taken from the document that the node also co-owns. The Error thrown for a
// non-object root passes through the handlers in Parse, since it is not a JSON library exception.
ContentFile::ContentFile(std::shared_ptr<const nlohmann::json> doc, std::shared_ptr<const std::string> name)
    : name_(name), root_(doc, doc.get(), "", name) {
    if (!doc->is_object()) throw Error(fmt::format("{}: must hold a JSON object", *name_));
}

ContentFile ContentFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(fmt::format("{}: cannot be read: {}", path.string(), std::strerror(errno)));
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is not a read error here; it goes on to Parse and fails there as invalid JSON.
    if (in.bad()) throw Error(fmt::format("{}: cannot be read", path.string()));
    return Parse(text.str(), path.string());
}

ContentFile ContentFile::Parse(std::string_view text, std::string name) {
    // Made before the try block so that the handlers can still name the file.
    auto shared = std::make_shared<const std::string>(std::move(name));
    try {
        return ContentFile(std::make_shared<const nlohmann::json>(nlohmann::json::parse(text)), shared);
    } catch (const nlohmann::json::parse_error& e) {
        // The more specific parse_error has to be caught before its base class exception below.
        throw Error(fmt::format("{}: is not valid JSON ({})", *shared, e.what()));
    } catch (const nlohmann::json::exception& e) {
        // The parser throws other kinds too (a number beyond double range is
        // out_of_range); the start must still stop with the file's name.
        throw Error(fmt::format("{}: cannot be read as JSON ({})", *shared, e.what()));
    }
}

ContentFile::Node::Node(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* value,
                        std::string path, std::shared_ptr<const std::string> name)
    : doc_(std::move(doc)), value_(value), path_(std::move(path)), name_(std::move(name)) {}

// Joins members with a dot and indexes without one: "walls" with "[2]" gives "walls[2]", and that
// with "health" gives "walls[2].health". An empty field means the node itself.
std::string ContentFile::Node::PathOf(std::string_view field) const {
    if (field.empty()) return path_;
    if (path_.empty()) return std::string(field);
    return field.front() == '[' ? path_ + std::string(field) : path_ + "." + std::string(field);
}

void ContentFile::Node::Fail(std::string_view field, std::string_view problem) const {
    const std::string path = Printable(PathOf(field));
    // The root has an empty path, so its message leaves out the field part.
    if (path.empty()) throw Error(fmt::format("{}: {}", *name_, problem));
    throw Error(fmt::format("{}: field \"{}\" {}", *name_, path, problem));
}

// True also for a member whose value is null, and false rather than an Error when this node is not
// an object.
bool ContentFile::Node::Has(std::string_view field) const {
    return value_->is_object() && value_->contains(field);
}

ContentFile::Node ContentFile::Node::Member(std::string_view field) const {
    if (!value_->is_object()) Fail("", "must be an object");
    const auto it = value_->find(field);
    if (it == value_->end()) Fail(field, "is missing");
    // Points into the shared document instead of copying the value; passing doc_ along keeps that
    // pointer valid.
    return Node(doc_, &*it, PathOf(field), name_);
}

// Accepts only numbers stored as integers, so 3.0 is refused as not whole.
int ContentFile::Node::AsInt() const {
    if (value_->is_number_integer()) {
        // Unsigned values are read as such because a huge one read as int64_t would wrap:
        // 18446744073709551615 would turn into -1 and pass the range check.
        const auto wide = value_->is_number_unsigned() ? static_cast<long double>(value_->get<uint64_t>())
                                                       : static_cast<long double>(value_->get<int64_t>());
        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max()) {
            return static_cast<int>(wide);
        }
        Fail("", "is out of range");
    }
    Fail("", "must be a whole number");
}

float ContentFile::Node::AsFloat() const {
    if (!value_->is_number()) Fail("", "must be a number");
    const double value = value_->get<double>();
    // Checked after narrowing: 1e39 is a finite double but becomes infinite as a float.
    if (!std::isfinite(static_cast<float>(value))) Fail("", "is out of range");
    return static_cast<float>(value);
}

std::string ContentFile::Node::AsString() const {
    if (!value_->is_string()) Fail("", "must be a text");
    return value_->get<std::string>();
}

bool ContentFile::Node::AsBool() const {
    if (!value_->is_boolean()) Fail("", "must be true or false");
    return value_->get<bool>();
}

size_t ContentFile::Node::Size() const {
    if (!value_->is_array()) Fail("", "must be an array");
    return value_->size();
}

ContentFile::Node ContentFile::Node::At(size_t index) const {
    // Size comes first and throws for a node that is not an array. The bound check is needed
    // because the const index operator does not check it.
    if (index >= Size()) Fail(fmt::format("[{}]", index), "is missing");
    return Node(doc_, &(*value_)[index], PathOf(fmt::format("[{}]", index)), name_);
}

int ContentFile::Node::Int(std::string_view field) const {
    return Member(field).AsInt();
}
float ContentFile::Node::Float(std::string_view field) const {
    return Member(field).AsFloat();
}
std::string ContentFile::Node::String(std::string_view field) const {
    return Member(field).AsString();
}
bool ContentFile::Node::Bool(std::string_view field) const {
    return Member(field).AsBool();
}

ContentFile::Node ContentFile::Node::Object(std::string_view field) const {
    Node node = Member(field);
    // Fails on the child, so the message carries the member's path and not the parent's.
    if (!node.value_->is_object()) node.Fail("", "must be an object");
    return node;
}

ContentFile::Node ContentFile::Node::Array(std::string_view field) const {
    Node node = Member(field);
    // Called only for its check that the member is an array.
    node.Size();
    return node;
}

std::vector<uint8_t> ContentFile::Node::Bytes(std::string_view field) const {
    const Node node = Array(field);
    std::vector<uint8_t> bytes;
    bytes.reserve(node.Size());
    for (size_t i = 0; i < node.Size(); ++i) {
        const Node item = node.At(i);
        // Anything that is not an integer becomes -1 and so gets the same message as 256 or -5. A
        // number beyond int range is reported earlier, by AsInt, as out of range.
        const int value = item.value_->is_number_integer() ? item.AsInt() : -1;
        if (value < 0 || value > 255) item.Fail("", "must be a whole number from 0 to 255");
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

}  // namespace platform
