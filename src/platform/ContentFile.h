#pragma once
// A JSON content file (assets/content/*.json) with typed, required fields.
// Every getter that does not find what it asks for throws ContentFile::Error
// with one line naming the file and the field path, for example
//   assets/content/game.json: field "walls[2].health" must be a number
// Loaders run at start-up only; the app catches the error and stops the
// start with that line, so it never reaches the player mid-game. Members a
// loader does not ask for are ignored, so files can grow new sections.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ContentFile {
  public:
    class Error : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // A place in the file: the root, a member or an array element.
    class Node {
      public:
        bool Has(std::string_view field) const;

        int Int(std::string_view field) const;
        float Float(std::string_view field) const;
        std::string String(std::string_view field) const;
        bool Bool(std::string_view field) const;
        Node Object(std::string_view field) const;
        Node Array(std::string_view field) const;
        // An array of whole numbers from 0 to 255.
        std::vector<uint8_t> Bytes(std::string_view field) const;

        // For a node that is an array.
        size_t Size() const;
        Node At(size_t index) const;

        // The node's own value.
        int AsInt() const;
        float AsFloat() const;
        std::string AsString() const;
        bool AsBool() const;
        const nlohmann::json& Json() const { return *value_; }

        // The field path from the root ("" for the root itself).
        const std::string& Path() const { return path_; }
        // Throws an Error about `field` of this node (or the node itself when empty).
        [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;

      private:
        friend class ContentFile;
        Node(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* value, std::string path,
             std::shared_ptr<const std::string> name);
        Node Member(std::string_view field) const;
        std::string PathOf(std::string_view field) const;

        std::shared_ptr<const nlohmann::json> doc_;  // keeps value_ alive
        const nlohmann::json* value_;
        std::string path_;
        std::shared_ptr<const std::string> name_;
    };

    // Reads and parses the file; the message names the file as given.
    static ContentFile Load(const std::filesystem::path& path);
    // Parses text that `name` stands for in messages.
    static ContentFile Parse(std::string_view text, std::string name);

    Node Root() const { return root_; }
    const std::string& Name() const { return *name_; }

  private:
    ContentFile(std::shared_ptr<const nlohmann::json> doc, std::shared_ptr<const std::string> name);

    std::shared_ptr<const std::string> name_;
    Node root_;
};

}  // namespace platform
