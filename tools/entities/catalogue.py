"""Reads the component catalogues under src/ecs/. docs/entities.md describes their format."""
import re
from dataclasses import dataclass, field

CONTEXTS = ["config", "game", "input", "meta", "quest"]
OPTIONS = {"in", "unique", "index", "primary", "afterLoad", "printable", "class"}

ENTRY = re.compile(r"(\w+)(?: \[([^]]*)\])?(?::(.*))?")
FIELD = re.compile(r"(?:(input|derived) )?(.+) (\w+)")
EVENT = re.compile(r"(\w+) (self|any) (added|removed)")
CLEANUP = re.compile(r"(remove|destroy) (\w+)")
NUMBERS = {"int", "int64_t", "float", "double", "SharedMap<std::string, int>", "SharedMap<std::string, double>"}
SAVED_LIST = re.compile(r"([\w.]+): needs ([\w ]+)")
SAVED_RULE = re.compile(r"(\w+)\.(\w+) (?:(names no entry)|(names|keys name) (\w+)( or is dropped| or nothing)?|>= (-?\d+))")
STANDARD_NAME = re.compile(r"\b(string|vector|optional|function|shared_ptr|deque)\b")


class CatalogueError(Exception):
    pass


def upper_first(name):
    return name[0].upper() + name[1:]


@dataclass
class Field:
    name: str
    type: str
    role: str = ""  # "input" is only read from files, "derived" never is.


@dataclass
class Component:
    name: str
    contexts: list
    fields: list = field(default_factory=list)
    aliases: list = field(default_factory=list)
    options: dict = field(default_factory=dict)
    interface: str = ""  # Set for a listener component.

    @property
    def kind(self):
        return "Listener" if self.interface else "Value" if self.fields else "Flag"

    @property
    def class_name(self):
        return self.options.get("class", self.name + "Component")

    @property
    def stem(self):
        return self.name[0].lower() + self.name[1:]

    @property
    def is_shared(self):
        return len(self.contexts) > 1

    @property
    def accessor_fields(self):
        return [f for f in self.fields if f.role != "input"]

    @property
    def key_field(self):
        name = self.options.get("primary") or self.options.get("index")
        return next((f for f in self.fields if f.name == name), None)


@dataclass
class Event:
    component: Component
    context: str
    is_any: bool
    is_removed: bool

    @property
    def subject(self):
        return "Any" * self.is_any + self.component.name + "Removed" * self.is_removed

    @property
    def name(self):
        return self.context.title() * self.component.is_shared + self.subject

    @property
    def listener(self):
        return Component(self.name + "Listener", [self.context], interface=f"I{self.name}Listener")

    @property
    def fields(self):
        return [] if self.is_removed else self.component.accessor_fields


@dataclass
class SavedRule:
    component: str
    field: str
    kind: str  # A name of SavedRule::Kind.
    config: str = ""
    least: int = 0


@dataclass
class SavedList:
    """A list of entities in a saved record, and what each of them must be for the game to play it."""
    member: str
    needs: list
    may: list = field(default_factory=list)
    rules: list = field(default_factory=list)


@dataclass
class Catalogue:
    name: str
    includes: list = field(default_factory=list)
    components: list = field(default_factory=list)
    events: list = field(default_factory=list)
    cleanups: list = field(default_factory=list)
    saved: list = field(default_factory=list)
    requirements: list = field(default_factory=list)

    def find(self, name):
        for component in self.components:
            if component.name == name:
                return component
        raise CatalogueError(f"{name} is no component of the {self.name} context")

    def add(self, component):
        if any(other.name == component.name for other in self.components):
            raise CatalogueError(f"{component.name} is declared twice")
        self.components.append(component)


def match(pattern, text):
    if found := pattern.fullmatch(text.strip()):
        return found.groups()
    raise CatalogueError(f'cannot read "{text.strip()}"')


def read_component(text, context):
    name, option_text, field_text = match(ENTRY, text)
    options = dict(option.partition("=")[::2] for option in (option_text or "").split())
    if unknown := options.keys() - OPTIONS:
        raise CatalogueError(f"unknown option {min(unknown)}")

    component = Component(name, options.get("in", context).split(","), options=options)
    if not set(component.contexts) <= set(CONTEXTS) or component.is_shared != (context == "shared"):
        raise CatalogueError("a component names its contexts with in=, two or more, in shared.catalogue only")

    for member in field_text.split(";") if field_text else []:
        if member.split()[:1] == ["using"]:
            component.aliases.append(member.strip())
        else:
            role, type_name, field_name = match(FIELD, member)
            component.fields.append(Field(field_name, STANDARD_NAME.sub(r"std::\1", type_name), role or ""))
    if options.keys() & {"index", "primary"} and not component.key_field:
        raise CatalogueError("the key of an index must be a field")
    return component


@dataclass
class Bound:
    """One end of a range: a number as written, or the number of entries with a component."""
    number: str = ""
    component: Component = None


@dataclass
class Rule:
    """One thing that an entry must have: a component, a field that is not empty ("filled"), a positive
    field, or a field whose ids name entries with a component ("names") or templates ("template", or
    "optionalTemplate" where an empty one names none), or
    that holds scripts ("script"), whose arguments name entries as the "argument" rules say; a field
    whose numbers lie in a range ("range"), or whose texts are parts between colons ("form")."""
    kind: str
    subject: str
    target: str = ""
    owner: Component = None  # Whose field it is, when not that of the entry's component.
    keys: list = field(default_factory=list)  # For a map: the keys that must be there, positive ones if asked.
    joiner: tuple = None  # For "filledBy": the (component, field) of the entries that start-up adds.
    least: Bound = None
    greatest: Bound = None
    parts: list = field(default_factory=list)  # For a form: the kind of each part, and its range.


@dataclass
class Requirement:
    """What every entry with a component must have, or, with ids, entries that the code asks for by name
    and the file that should hold them. With a file and a component, one entry at least must have it. With
    listers, the rules hold only for the entries with the component that those fields name."""
    rules: list
    component: Component = None
    ids: list = field(default_factory=list)
    file: str = ""
    listers: list = field(default_factory=list)  # (component, field name) whose ids name the entries.


REQUIREMENT = re.compile(r"([\w, ]+?)(?: \[in=(\w+)\])?:(.*)")
LISTED = re.compile(r"([\w., ]+?) -> (\w+):(.*)")
LISTER = re.compile(r"(\w+)\.(\w+)")
SCRIPT_ARGUMENT = re.compile(r"call (\w+)\.(\w+) -> (\w+)")
RULE = re.compile(r"([\w.]+)(?:\[([\w, ]+)\])?(?: (> 0)| -> (\w+\??))?")
JOINED = re.compile(r"(\w+) <- (\w+)\.(\w+)")


def read_joined(catalogue, component, text):
    """`field <- Kind.field`: a list that start-up fills with the entries whose field names the entry."""
    subject, kind, joining = match(JOINED, text)
    joiner = catalogue.find(kind)
    for owner, name in ((component, subject), (joiner, joining)):
        if not any(f.name == name for f in owner.fields):
            raise CatalogueError(f"{name} is no field of {owner.name}")
    return Rule("filledBy", subject, joiner.name, joiner=(joiner, joining))


RANGE = re.compile(r"([\w.]+) (?:in (\S+)\.\.(\S+)|(>=|<=) (\S+))")
FORM = re.compile(r"(\w+) as (\w+(?::\w+)+)")
NUMBER = re.compile(r"-?\d+(?:\.\d+)?")
PART_KINDS = ["id", "count", "number"]


def read_bound(catalogue, text):
    if NUMBER.fullmatch(text):
        return Bound(number=text)
    if text[:1].isupper():
        return Bound(component=catalogue.find(text))
    raise CatalogueError(f'a bound is a number, or a component for the number of entries with it: "{text}"')


def read_subject(catalogue, component, subject):
    """The component whose field a rule reads, where that is not the entry's own ("Info.image"), and the field
    with its members ("rewardPool.rewardFunctions"), which must be a field of that component."""
    owner = None
    if subject[0].isupper():
        owner_name, _, subject = subject.partition(".")
        owner = catalogue.find(owner_name)
    head = subject.split(".")[0]
    if not any(f.name == head for f in (owner or component).fields):
        raise CatalogueError(f"{head} is no field of {(owner or component).name}")
    return owner, subject


def read_range(catalogue, component, text):
    subject, least, greatest, side, bound = match(RANGE, text)
    if side == ">=":
        least = bound
    elif side == "<=":
        greatest = bound
    owner, subject = read_subject(catalogue, component, subject)
    return Rule("range", subject, owner=owner, least=least and read_bound(catalogue, least),
                greatest=greatest and read_bound(catalogue, greatest))


def read_form(component, text):
    subject, form = match(FORM, text)
    found = next((f for f in component.fields if f.name == subject), None)
    if not found or found.type != "std::vector<std::string>":
        raise CatalogueError(f"{subject} is no list of texts of {component.name}, whose form could be told")
    parts = form.split(":")
    if unknown := set(parts) - set(PART_KINDS):
        raise CatalogueError(f"a part of a form is {', '.join(PART_KINDS)}, not {min(unknown)}")
    return Rule("form", subject, parts=[[part, None] for part in parts])


def bound_part(rules, rule):
    """`field.count <= N` narrows the count of the field's form, which the same line declares before it."""
    name, _, part = rule.subject.partition(".")
    form = next((r for r in rules if r.kind == "form" and r.subject == name), None)
    if not form or not part or rule.owner:
        return False
    places = [place for place in form.parts if place[0] == part]
    if len(places) != 1 or part == "id":
        raise CatalogueError(f"the form of {name} has no one {part} that a range could bound")
    places[0][1] = rule
    return True


def read_rule(catalogue, component, text):
    if component and JOINED.fullmatch(text.strip()):
        return read_joined(catalogue, component, text)
    if component and RANGE.fullmatch(text.strip()):
        return read_range(catalogue, component, text)
    if component and FORM.fullmatch(text.strip()):
        return read_form(component, text)
    subject, key_text, positive, target = match(RULE, text)
    keys = [key.strip() for key in (key_text or "").split(",") if key.strip()]
    if subject[0].isupper() and "." not in subject and not (positive or target):
        return Rule("component", catalogue.find(subject).name)
    if component is None and not (subject[0].isupper() and keys):
        raise CatalogueError("entries named by id can require components, or positive keys of their fields")
    owner, subject = read_subject(catalogue, component, subject)
    if keys:
        return Rule("positiveKeys" if positive else "keys", subject, owner=owner, keys=keys)
    if positive:
        return Rule("positive", subject, owner=owner)
    if target in ("template", "script"):
        return Rule(target, subject, owner=owner)
    if target == "template?":
        return Rule("optionalTemplate", subject, owner=owner)
    if target:
        return Rule("names", subject, catalogue.find(target).name, owner=owner)
    return Rule("filled", subject, owner=owner)


def read_requirement(catalogue, text):
    if text.startswith("call "):
        function, argument, kind = match(SCRIPT_ARGUMENT, text)
        return Requirement([Rule("argument", f"{function}.{argument}", catalogue.find(kind).name)])
    if listed := LISTED.fullmatch(text.strip()):
        return read_listed(catalogue, *listed.groups())
    head, file, rule_text = match(REQUIREMENT, text)
    names = [name.strip() for name in head.split(",")]
    if names[0][:1].isupper() and len(names) == 1:
        component = catalogue.find(names[0])
        return Requirement(read_rules(catalogue, component, rule_text), component=component, file=file or "")
    if not file:
        raise CatalogueError("entries named by id say which file holds them, with [in=File]")
    return Requirement([read_rule(catalogue, None, r) for r in rule_text.split(";")], ids=names, file=file)


def read_rules(catalogue, component, rule_text):
    rules = []
    for rule in (read_rule(catalogue, component, r) for r in rule_text.split(";")):
        if not (rule.kind == "range" and bound_part(rules, rule)):
            rules.append(rule)
    return rules


def read_listed(catalogue, head, kind, rule_text):
    """`Kind.field, Kind.field -> Other: rules`: the rules of the entries with Other that those fields name."""
    component = catalogue.find(kind)
    listers = []
    for lister in head.split(","):
        owner_name, field_name = match(LISTER, lister)
        owner = catalogue.find(owner_name)
        if not any(f.name == field_name for f in owner.fields):
            raise CatalogueError(f"{field_name} is no field of {owner_name}")
        listers.append((owner, field_name))
    return Requirement(read_rules(catalogue, component, rule_text), component=component, listers=listers)


def read_entry(catalogue, section, text):
    if section == "includes":
        catalogue.includes.append(text)
    elif section == "components":
        catalogue.add(read_component(text, catalogue.name))
    elif section == "events":
        name, target, trigger = match(EVENT, text)
        event = Event(catalogue.find(name), catalogue.name, target == "any", trigger == "removed")
        catalogue.add(event.listener)
        catalogue.events.append(event)
    elif section == "cleanup":
        mode, name = match(CLEANUP, text)
        catalogue.cleanups.append((mode, catalogue.find(name)))
    elif section == "saved":
        catalogue.saved.append(read_saved(catalogue, text))
    elif section == "required":
        catalogue.requirements.append(read_requirement(catalogue, text))
    else:
        raise CatalogueError(
            "an entry must stand under [includes], [components], [events], [cleanup], [saved] or [required]"
        )


def read_saved(catalogue, text):
    """`member: needs A B; may C; A.field names SomeConfig; A.amount >= 0`, the clauses in this order.
    `needs nothing` stands for a member that may hold no component at all of those named after it."""
    head, *clauses = (clause.strip() for clause in text.split(";"))
    member, needs = match(SAVED_LIST, head)
    saved = SavedList(member, [] if needs == "nothing" else needs.split())
    if clauses and clauses[0].startswith("may "):
        saved.may = clauses.pop(0).split()[1:]
    for name in saved.needs + saved.may:
        catalogue.find(name)

    for clause in clauses:
        name, field_name, no_entry, naming, config, otherwise, least = match(SAVED_RULE, clause)
        field_type = next((f.type for f in catalogue.find(name).fields if f.name == field_name), None)
        if not field_type:
            raise CatalogueError(f"{name} has no field {field_name}")
        wanted = {"names": "std::string", "keys name": "SharedMap<std::string,"}.get(naming or no_entry and "names", "")
        if not field_type.startswith(wanted) or (least is not None and field_type not in NUMBERS):
            raise CatalogueError(f"{name}.{field_name} is no field that {clause.split()[1]} can test")
        if name not in saved.needs:
            raise CatalogueError(f"a rule of {member} is about {name}, which it does not need")
        if least is not None:
            saved.rules.append(SavedRule(name, field_name, "AtLeast", least=int(least)))
        elif no_entry:
            saved.rules.append(SavedRule(name, field_name, "NamesNoEntry"))
        elif naming == "keys name":
            if otherwise:
                raise CatalogueError("the keys of a map are named, never dropped or kept")
            saved.rules.append(SavedRule(name, field_name, "KeysName", config))
        else:
            kind = {None: "Names", " or is dropped": "NamesOrDropped", " or nothing": "NamesOrNothing"}[otherwise]
            saved.rules.append(SavedRule(name, field_name, kind, config))
    return saved


def entries(path):
    """The line number and text of each entry. An indented line continues the one above."""
    found = []
    for number, line in enumerate(path.read_text().splitlines(), 1):
        text = line.partition("#")[0].strip()
        if text and line[0].isspace() and found:
            found[-1][1] += " " + text
        elif text:
            found.append([number, text])
    return found


def read_catalogue(path, shared=()):
    catalogue = Catalogue(path.stem, components=[c for c in shared if path.stem in c.contexts])
    section = None
    for number, text in entries(path):
        try:
            if text.startswith("["):
                section = text.strip("[]")
            else:
                read_entry(catalogue, section, text)
        except CatalogueError as error:
            raise CatalogueError(f"{path}:{number}: error: {error}") from None
    # A component's index is its place in this order.
    catalogue.components.sort(key=lambda component: (component.name + "Component").lower())
    return catalogue


def read_all(folder):
    """The shared catalogue, and those of the contexts with their shared components in them."""
    shared = read_catalogue(folder / "shared.catalogue")
    return shared, [read_catalogue(folder / name / f"{name}.catalogue", shared.components) for name in CONTEXTS]
