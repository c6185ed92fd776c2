/*
 * Builds a menu from its script and texts file and writes what is wrong with it to a stream.
 * lintMenu drives the run: it enters the parent of the data directory, runs the script, applies
 * the texts, then lets a Linter walk the finished menu. Whatever is found goes through
 * Linter::problem, which writes the line and raises the count that lintMenu returns. The summary
 * line comes last because the earlier checks still add to that count.
 */
#include "MenuLint.h"

#include "LabelFit.h"

#include "game/ElementNames.h"
#include "gui/RulesPage.h"

#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "gui/GuiButton.h"
#include "gui/GuiCamera.h"
#include "gui/GuiGraphic.h"
#include "gui/GuiLight.h"
#include "gui/GuiNull.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiText.h"
#include "gui/MenuSystem.h"

#include <filesystem>
#include <map>

namespace {

// The first cast that succeeds decides the name, so a class derived from another one in this chain
// would have to be tested before its base.
const char* className(const GuiElement& element) {
    if (dynamic_cast<const GuiButton*>(&element))
        return "GuiButton";
    if (dynamic_cast<const GuiSwitch*>(&element))
        return "GuiSwitch";
    if (dynamic_cast<const GuiOption*>(&element))
        return "GuiOption";
    if (dynamic_cast<const GuiText*>(&element))
        return "GuiText";
    if (dynamic_cast<const GuiGraphic*>(&element))
        return "GuiGraphic";
    if (dynamic_cast<const GuiNull*>(&element))
        return "GuiNull";
    if (dynamic_cast<const GuiCamera*>(&element))
        return "GuiCamera";
    if (dynamic_cast<const GuiLight*>(&element))
        return "GuiLight";
    return "GuiElement";
}

// The names are indexed by the action's number, so their order must follow the ACTION_ constants
// and ACTION_STORE must stay the last one. A new action needs its name here and the bound moved; a
// number outside the range gives "ACTION_?".
const char* actionName(int type) {
    static const char* const names[] = {"ACTION_ANIM",       "ACTION_VISIBLE",  "ACTION_INVISIBLE",
                                        "ACTION_ACTIVE",     "ACTION_INACTIVE", "ACTION_MOVEABLE",
                                        "ACTION_UNMOVEABLE", "ACTION_FOCUS",    "ACTION_UNFOCUS",
                                        "ACTION_CHGSTATE",   "ACTION_STORE"};
    return type >= 0 && type <= ACTION_STORE ? names[type] : "ACTION_?";
}

// Changes the working directory for one lint and puts it back: the script
// names its files under data/ of the game's working directory.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::filesystem::path& path)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

class Linter {
  public:
    Linter(MenuSystem& menu, std::ostream& out) : menu_(menu), out_(out) {}

    // The only place that raises the count. A check that wrote to the stream directly would leave
    // its finding out of the total.
    void problem(const std::string& line) {
        out_ << line << '\n';
        ++problems_;
    }

    void classes() {
        // The map keeps the names sorted, so two runs over the same menu list the classes in the
        // same order and can be compared.
        std::map<std::string, int> counts;
        for (const auto& element : menu_.elements())
            ++counts[className(*element)];
        for (const auto& [name, count] : counts)
            out_ << name << ": " << count << '\n';
    }

    void required() {
        for (const RequiredElement& required : requiredElements()) {
            const GuiElement* element = menu_.findByName(required.name);
            // Classes are compared by their text, so requiredClassName must spell each one as
            // className does. A GuiText called BUTTON_PLAY, for example, is reported as "wrong
            // class BUTTON_PLAY: GuiText, expected GuiButton".
            const char* expected = requiredClassName(required.requiredClass);
            if (!element)
                problem("missing " + required.name + " (" + expected + ")");
            else if (required.requiredClass != RequiredClass::Any &&
                     std::string(className(*element)) != expected)
                problem("wrong class " + required.name + ": " + className(*element) +
                        ", expected " + expected);
        }
    }

    void options() {
        for (const auto& element : menu_.elements())
            if (const auto* option = dynamic_cast<const GuiOption*>(element.get()))
                out_ << "option " << option->name << ": " << option->choiceCount() << " choices\n";
    }

    // An action registered with a source or target that has gone since.
    void actions() {
        for (const GuiAction& action : menu_.actions()) {
            // Begin and restart events are not tied to a source here, so their source id is left
            // unchecked.
            const bool systemEvent =
                action.pattern.type == EVENT_BEGIN || action.pattern.type == EVENT_RESTART;
            if (!systemEvent && !names(action.pattern.source))
                problem(std::string(actionName(action.type)) + ": event source id " +
                        std::to_string(action.pattern.source) + " names nothing");
            // ACTION_ANIM needs an animation as its target, and an element with that id does not
            // satisfy it. The other actions accept an element or an animation.
            const bool animation = action.type == ACTION_ANIM;
            if (animation ? !menu_.findAnimationById(action.target) : !names(action.target))
                problem(std::string(actionName(action.type)) + ": target id " +
                        std::to_string(action.target) + " names nothing");
        }
    }

    // Each field reserves its slot as the game does at its first text; a
    // field whose slot no page has room for shows and takes no text.
    void fields() {
        for (const auto& element : menu_.elements()) {
            auto* field = dynamic_cast<GuiText*>(element.get());
            if (!field)
                continue;
            if (field->textId == kReserveText)
                menu_.setElementText(field->text, field->textId, field->fontIndex,
                                     field->maxChars());
            // The id is read again after the call above, so a field that has just failed to get a
            // slot is reported as well as one that already had none.
            if (field->textId == kNoSlot)
                problem("text field " + field->name + ": no page has room for " +
                        std::to_string(field->maxChars()) + " characters in font " +
                        std::to_string(field->fontIndex) + "; it shows and takes no text");
        }
    }

    int problems() const { return problems_; }

  private:
    bool names(int id) const { return menu_.findById(id) || menu_.findAnimationById(id); }

    MenuSystem& menu_;
    std::ostream& out_;
    int problems_ = 0;
};

} // namespace

int lintMenu(const std::string& dataDirectory, std::ostream& out) {
    namespace fs = std::filesystem;
    // A trailing slash leaves the path without a file name, and the last folder is needed below.
    // "menus/data/" becomes "menus/data", which gives the working directory "menus" and the folder
    // "data/".
    fs::path data = fs::path(dataDirectory).lexically_normal();
    if (!data.has_filename())
        data = data.parent_path();
    // Ends with the same form of summary line as a full run and counts the missing directory as
    // the one problem.
    if (!fs::is_directory(data)) {
        out << "no directory " << dataDirectory << "\n0 elements, 1 problems\n";
        return 1;
    }
    // From here on a relative dataDirectory no longer resolves, so the paths below start with
    // folder. Declared before the device and the menu, this object is destroyed after them, and
    // the old directory comes back last.
    WorkingDirectory inParent(fs::absolute(data).parent_path());
    const std::string folder = data.filename().string() + "/";

    RecordingDevice device;
    Renderer renderer(device);
    renderer.createDevice(1024, 768, 1);
    TextureManager textures(renderer);
    MenuSystem menu;
    menu.setRenderer(renderer);
    Linter lint(menu, out);

    std::vector<std::string> unmatched;
    // A script that stops early does not end the lint: the elements it did create are still
    // checked.
    if (!menu.runScript(folder + "menu.lub", &unmatched))
        lint.problem("the script stopped on an error (its message is above)");
    for (const std::string& line : unmatched)
        lint.problem(line);
    MenuTexts texts;
    if (!readMenuTextsFile(folder + "menu.txt", texts))
        lint.problem("no texts file " + folder + "menu.txt");
    for (const MenuTextProblem& textProblem : texts.problems)
        lint.problem("texts line " + std::to_string(textProblem.line) + ": " + textProblem.what);
    // The record named kRulesFileText gives the rules file rather than an element's text, so
    // finding no element for it is no problem.
    for (const MenuTextRecord& record : menu.applyTexts(texts))
        if (record.name != kRulesFileText)
            lint.problem("texts line " + std::to_string(record.line) + ": " + record.name +
                         " names no element");
    const std::string rules = rulesFileOf(texts);
    if (!fs::is_regular_file(folder + rules))
        lint.problem("no rules file " + folder + rules);
    menu.sortElements();
    lint.fields();
    // The returned count is dropped on purpose: each text has already been counted through the
    // callback, and adding it would count twice.
    checkLabelFit(menu, [&lint](const std::string& line) { lint.problem(line); });

    lint.classes();
    lint.required();
    lint.options();
    lint.actions();
    out << menu.elements().size() << " elements, " << lint.problems() << " problems\n";
    return lint.problems();
}
