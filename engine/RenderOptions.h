#pragma once

#include <list>

// The engine's named integer settings: switches read at device and texture
// creation, and the record of capabilities and of the current render pass.
// Names keep their first registration order.
class RenderOptions {
  public:
    static constexpr int kMissing = -666;
    static constexpr int kNameCapacity = 64;

    // The value, or kMissing for a name never set (which stays unregistered).
    int get(const char* name) const;
    // Registers the name at the tail when it is new.
    void set(const char* name, int value);

    // Names in registration order.
    template <class Visit> void forEach(Visit visit) const {
        for (const Option& option : options_)
            visit(static_cast<const char*>(option.name), option.value);
    }

  private:
    struct Option {
        char name[kNameCapacity];
        int checksum;
        int value;
    };
    // Names longer than the record holds are cut to it, both when stored and
    // when looked up, so a long name still finds its own record.
    static int checksumOf(const char* name);
    Option* find(const char* name);
    const Option* find(const char* name) const;

    std::list<Option> options_;
};

// Registers every option of the engine with its default, in table order.
void registerDefaultOptions(RenderOptions& options);
