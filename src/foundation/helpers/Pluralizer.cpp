/*
 * Turns the last English word of a text into its singular and leaves everything before it
 * untouched. Singularize isolates the word, lower-cases it for the lookups and then puts the
 * original letter case back. The lookups run from specific to general: unchanging words, irregular
 * pairs, then suffix rules. A word that the suffix rules would spoil therefore belongs in one of
 * the two tables.
 */
#include "foundation/helpers/Pluralizer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace ZestLib::Internal {

namespace {

constexpr std::array<std::string_view, 36> kUncountable{
    "advice",   "aircraft",  "bison",     "bread",    "cattle",   "deer",      "equipment", "fish",  "furniture",
    "homework", "information", "jeans",   "luggage",  "milk",     "money",     "moose",     "music", "news",
    "offspring", "pants",    "police",    "rice",     "salmon",   "scissors",  "series",    "sheep", "shorts",
    "shrimp",   "species",   "swine",     "trout",    "tuna",     "water",     "wheat"};

// Matched against the whole word. Many entries shield a word from the rules below: "movies" would
// become "movy", "shoes" would become "sho", and "menus" would stay as it is. Pairs with equal
// sides, such as "tennis", keep the final s from being cut.
constexpr std::pair<std::string_view, std::string_view> kIrregular[] = {
    {"people", "person"},   {"men", "man"},          {"women", "woman"},       {"children", "child"},
    {"teeth", "tooth"},     {"feet", "foot"},        {"geese", "goose"},       {"mice", "mouse"},
    {"lice", "louse"},      {"oxen", "ox"},          {"dice", "die"},          {"criteria", "criterion"},
    {"phenomena", "phenomenon"}, {"cacti", "cactus"}, {"fungi", "fungus"},     {"octopi", "octopus"},
    {"radii", "radius"},    {"alumni", "alumnus"},   {"bacteria", "bacterium"}, {"media", "medium"},
    {"curricula", "curriculum"}, {"movies", "movie"}, {"shoes", "shoe"},       {"toes", "toe"},
    {"canoes", "canoe"},    {"pies", "pie"},         {"ties", "tie"},          {"lies", "lie"},
    {"dies", "die"},        {"axes", "axe"},         {"analyses", "analysis"}, {"crises", "crisis"},
    {"theses", "thesis"},   {"diagnoses", "diagnosis"}, {"oases", "oasis"},    {"parentheses", "parenthesis"},
    {"wolves", "wolf"},     {"halves", "half"},      {"calves", "calf"},       {"elves", "elf"},
    {"shelves", "shelf"},   {"selves", "self"},      {"scarves", "scarf"},     {"leaves", "leaf"},
    {"loaves", "loaf"},     {"thieves", "thief"},    {"knives", "knife"},      {"wives", "wife"},
    {"lives", "life"},      {"hooves", "hoof"},      {"dwarves", "dwarf"},     {"quizzes", "quiz"},
    {"matrices", "matrix"}, {"vertices", "vertex"},  {"indices", "index"},     {"appendices", "appendix"},
    {"buses", "bus"},       {"statuses", "status"},  {"aliases", "alias"},     {"viruses", "virus"},
    {"campuses", "campus"}, {"bonuses", "bonus"},    {"circuses", "circus"},   {"octopuses", "octopus"},
    {"cookies", "cookie"},  {"zombies", "zombie"},   {"brownies", "brownie"},  {"calories", "calorie"},
    {"pixies", "pixie"},    {"magpies", "magpie"},   {"smoothies", "smoothie"}, {"hoodies", "hoodie"},
    {"genies", "genie"},    {"goalies", "goalie"},   {"headaches", "headache"}, {"moustaches", "moustache"},
    {"niches", "niche"},    {"caches", "cache"},     {"menus", "menu"},        {"emus", "emu"},
    {"gnus", "gnu"},        {"tutus", "tutu"},       {"haikus", "haiku"},      {"iris", "iris"},
    {"tennis", "tennis"},   {"pelvis", "pelvis"},    {"trellis", "trellis"},
};

// Suffix rules on the lower-cased word, first match wins: a plural ending and what replaces it.
struct SuffixRule {
    std::string_view plural;
    std::string_view singular;
    bool afterConsonant; // the letter before the ending must not be a vowel
};
// Order matters: longer endings must precede the bare "s", or "boxes" would become "boxe". The
// entries that replace an ending with itself stop the search, so "glass" and "basis" stay whole.
constexpr SuffixRule kRules[] = {
    {"sses", "ss", false}, {"ches", "ch", false}, {"shes", "sh", false}, {"xes", "x", false},
    {"zzes", "zz", false}, {"ies", "y", true},    {"oes", "o", true},
    // Words that end like plurals but are singular.
    {"ss", "ss", false},   {"us", "us", false},   {"sis", "sis", false},
    {"s", "", false},
};

// Counts 'y' as a vowel.
bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The lower-cased singular, or the word itself when no rule changes it.
std::string SingularOfLower(const std::string& w) {
    // Comes first so that "series" is not turned into "sery" by the "ies" rule.
    if (std::find(kUncountable.begin(), kUncountable.end(), w) != kUncountable.end()) return w;
    for (const auto& [plural, singular] : kIrregular)
        if (w == plural) return std::string(singular);
    for (const auto& rule : kRules) {
        // At least one letter must remain before the ending, which also makes the look at w[stem -
        // 1] below valid.
        if (w.size() <= rule.plural.size() || !w.ends_with(rule.plural)) continue;
        const std::size_t stem = w.size() - rule.plural.size();
        // The u of "qu" counts as part of a consonant, so "soliloquies" gives "soliloquy". After
        // any other vowel the rule is passed over and a later one may match.
        if (rule.afterConsonant && IsVowel(w[stem - 1]) && !(stem >= 2 && w.compare(stem - 2, 2, "qu") == 0)) continue;
        // For "cities" the stem is 3 letters long, and "cit" plus "y" gives "city".
        return w.substr(0, stem) + std::string(rule.singular);
    }
    return w;
}

// Puts the letter case of `original` onto the lower-cased `singular`.
std::string WithCaseOf(std::string_view original, std::string singular) {
    // A single capital is not taken as an all-capitals word; the letter-by-letter copy below
    // handles it.
    const bool allUpper = original.size() > 1 && std::all_of(original.begin(), original.end(), [](char c) { return !std::islower(static_cast<unsigned char>(c)); });
    if (allUpper) {
        // The whole singular is raised, including letters the plural did not have: "CITIES" gives
        // "CITY".
        for (auto& c : singular) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return singular;
    }
    // Keep the original letters where the singular shares them, so "PictureCards"-like inner capitals stay.
    for (std::size_t i = 0; i < singular.size() && i < original.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(original[i])) == singular[i]) singular[i] = original[i];
        else break;
    // Letters after the first mismatch stay lower case: "Mice" shares only its M with "mouse" and
    // gives "Mouse".
    return singular;
}

} // namespace

std::string Pluralizer::Singularize(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0 && IsAsciiLetter(text[start - 1])) --start;
    // In a joined name (PictureWords) the last word starts at its last inner capital.
    for (std::size_t i = text.size(); i-- > start + 1;)
        if (std::isupper(static_cast<unsigned char>(text[i])) && std::islower(static_cast<unsigned char>(text[i - 1]))) {
            // The tables match whole words, so "PictureChildren" must be cut to "Children" to be
            // found. A capital after another capital does not split: "XMLReaders" is handled as
            // one word and gives "XMLReader".
            start = i;
            break;
        }
    const std::string_view word = text.substr(start);
    // Text that is empty or ends in something other than an ASCII letter, such as "cards!", comes
    // back unchanged.
    if (word.empty()) return std::string(text);
    const std::string singular = SingularOfLower(Lower(word));
    // The part before the word is copied as it was, so "PictureWords" gives "PictureWord".
    return std::string(text.substr(0, start)) + WithCaseOf(word, singular);
}

} // namespace ZestLib::Internal
