#!/usr/bin/env python3
"""Writes the typed entity layer from the component catalogues.

Usage: generate.py CATALOGUE_FOLDER OUTPUT_FOLDER

Most of the game includes the headers, so they hold declarations only. A file is rewritten only when
it changes.
"""
import re
import sys
from dataclasses import dataclass
from pathlib import Path

from catalogue import CatalogueError, read_all, upper_first

SMALL_TYPE = re.compile(r"bool|int|int64_t|float|double|Vector\w+|\w+EntityPtr|[\w:]+Type|ItemRarity|"
                        r"DateTime|std::optional<DateTime>")
# Fields that point at something alive, and so have no JSON form to read back.
LIVE_TYPE = re.compile(r"\w+EntityPtr|ScriptFunctions?|(Ref|std::function|std::shared_ptr)<.*")
SHARED_COLLECTION = re.compile(r"Shared(List|Map)<.*")


@dataclass
class Function:
    result: str
    name: str
    parameters: str
    body: str
    qualifier: str = ""

    def declaration(self, prefix="", suffix=""):
        return f"  {prefix}{self.result} {self.name}({self.parameters}){self.qualifier}{suffix};"

    def definition(self, scope):
        parameters = re.sub(r" = \w+", "", self.parameters)
        return f"{self.result} {scope}::{self.name}({parameters}){self.qualifier} {{ {self.body} }}"


def passed(field):
    return field.type if SMALL_TYPE.fullmatch(field.type) else f"const {field.type}&"


def argument(field):
    return "new" + upper_first(field.name)


def parameters_of(component):
    return ", ".join(f"{passed(f)} {argument(f)}" for f in component.accessor_fields)


def arguments_of(component):
    return ", ".join(argument(f) for f in component.accessor_fields)


def includes(*headers):
    return [f"#include {h}" if h.startswith("<") else f'#include "{h}"' for h in headers] + [""]


def component_struct(component):
    if component.kind == "Listener":
        return [f"struct {component.class_name} : ListenerComponent {{}};"]
    members = [f"  {alias};" for alias in component.aliases]
    members += ["  void AfterRead();"] * ("afterLoad" in component.options)
    members += ["  std::string ToString() const;"] * ("printable" in component.options)
    members += [f"  {f.type} {f.name}{'{}' * bool(SMALL_TYPE.fullmatch(f.type))};" for f in component.fields]
    return [f"struct {component.class_name} {{", *members, "};"]


def interface(name, functions):
    return [f"class {name} {{", " public:", *(f.declaration("virtual ", " = 0") for f in functions),
            " protected:", f"  ~{name}() = default;", "};"]


def entity_accessors(component, index):
    name, class_name = component.name, component.class_name
    has = f"return HasComponent({index});"
    if component.kind == "Flag":
        return [Function("bool", f"is{name}", "", has, " const"),
                Function("void", f"Set{name}", "bool value", f"SetFlag({index}, value);")]

    if component.kind == "Listener":
        parameters = "const ListenerList& newValue"
        filled = f"TakeListeners({index}, newValue, typeid({component.interface}))"
    else:
        parameters = parameters_of(component)
        filled = f"Fill{name}(TakePooled({index}), {arguments_of(component)})"
    functions = [
        Function(f"{class_name}&", component.stem, "", f"return *static_cast<{class_name}*>(GetComponent({index}));",
                 " const"),
        Function("bool", f"has{name}", "", has, " const"),
        Function("void", f"Add{name}", parameters, f"AddPooled({index}, {filled});"),
        Function("void", f"Replace{name}", parameters, f"ReplacePooled({index}, {filled});"),
        Function("void", f"Remove{name}", "", f"RemoveComponent({index});")]
    if component.kind == "Listener":
        listener = f"const EntityListener<{component.interface}>& value"
        functions += [Function("void", f"Add{name}", listener, f"Register({index}, value);"),
                      Function("void", f"Remove{name}", listener + ", bool removeComponentWhenEmpty = true",
                               f"Unregister({index}, value, removeComponentWhenEmpty);")]
    return functions


def fill_function(component):
    assignments = [f"  component.{f.name} = {'{}' if f.role == 'input' else argument(f)};" for f in component.fields]
    return [f"static void* Fill{component.name}(void* instance, {parameters_of(component)}) {{",
            f"  auto& component = *static_cast<{component.class_name}*>(instance);", *assignments,
            "  return instance;", "}"]


def reflection_function(component):
    class_name = component.class_name
    lines = [f"static const Type& Reflect{component.name}() {{",
             f"  static const Type type = Record(typeid({class_name}), {{"]
    for f in component.fields:
        if f.role != "derived":
            getter = "LiveType" if LIVE_TYPE.fullmatch(f.type) else "TypeOf"
            lines.append(f'    {{"{f.name}", &{getter}<{f.type}>, &AddressOf<{class_name}, &{class_name}::{f.name}>}},')

    steps = [f"EmptyIfAbsent(component.{f.name});" for f in component.fields if SHARED_COLLECTION.fullmatch(f.type)]
    steps += ["component.AfterRead();"] * ("afterLoad" in component.options)
    after = f", [](void* read) {{ auto& component = *static_cast<{class_name}*>(read); {' '.join(steps)} }}"
    return lines + [f"  }}{after if steps else ''});", "  return type;", "}"]


class ContextWriter:
    """The files of one context: `game.h`, `game.cpp`, `game_types.cpp` and `game_systems.{h,cpp}`."""

    def __init__(self, catalogue):
        self.catalogue = catalogue
        self.components = catalogue.components
        self.values = [c for c in self.components if c.kind == "Value"]
        self.indexed = [c for c in self.components if c.key_field]
        self.name = catalogue.name
        self.title = self.name.title()
        self.entity, self.context, self.matcher, self.lookup = (
            self.title + suffix for suffix in ("Entity", "Context", "Matcher", "ComponentsLookup"))

    def files(self):
        return {f"{self.name}.h": self.header(), f"{self.name}.cpp": self.source(),
                f"{self.name}_types.cpp": self.types(), f"{self.name}_systems.h": self.systems_header(),
                f"{self.name}_systems.cpp": self.systems_source()}

    def aliases(self):
        return [f"class {self.entity};", f"class {self.context};",
                f"using {self.entity}Ptr = EntityPtr<{self.entity}>;",
                f"using {self.entity}Ref = EntityRef<{self.entity}>;",
                f"using {self.title}Entities = EntityList<{self.entity}>;",
                f"using {self.title}Group = EntityGroup<{self.entity}>;",
                f"using {self.title}Collector = EntityCollector<{self.entity}>;", ""]

    def accessors(self, component):
        return entity_accessors(component, f"{self.lookup}::{component.name}")

    def unique_accessors(self):
        for component in (c for c in self.components if "unique" in c.options):
            name, holder = component.name, component.stem + "Entity"
            yield Function(f"{self.entity}Ptr", holder, "", f"return HolderOf({self.matcher}::{name});")
            if component.kind == "Flag":
                yield Function("bool", f"is{name}", "", f"return {holder}();")
                yield Function("void", f"Set{name}", "bool value",
                               f"if (value == is{name}()) return; "
                               f"if (value) CreateEntity().Set{name}(true); else {holder}()->Destroy();")
                continue
            parameters, arguments = parameters_of(component), arguments_of(component)
            required = f'Require({holder}(), "The entity with {name}")'
            yield Function(f"{component.class_name}&", component.stem, "", f"return {required}.{component.stem}();")
            yield Function("bool", f"has{name}", "", f"return {holder}();")
            yield Function(f"{self.entity}&", f"Set{name}", parameters,
                           f'RequireNoHolder({self.matcher}::{name}, "{holder}"); auto& entity = CreateEntity(); '
                           f"entity.Add{name}({arguments}); return entity;")
            yield Function("void", f"Replace{name}", parameters,
                           f"if (auto entity = {holder}()) entity->Replace{name}({arguments}); "
                           f"else Set{name}({arguments});")
            yield Function("void", f"Remove{name}", "", f"{required}.Destroy();")

    def index_lookups(self):
        for component in self.indexed:
            key = component.key_field
            parameters = f"{self.context}& context, {passed(key)} {key.name}"
            index = f'static_cast<EntityIndex<{key.type}>&>(context.GetEntityIndex("{component.name}"))'
            if "primary" in component.options:
                yield Function(f"{self.entity}Ptr", f"GetEntityWith{component.name}", parameters,
                               f"return static_cast<{self.entity}*>({index}.FindOne({key.name}));")
            else:
                yield Function(f"{self.title}Entities", f"GetEntitiesWith{component.name}", parameters,
                               f"return {self.title}Entities({index}.Find({key.name}));")

    def header(self):
        lines = includes("ecs/contexts.h", "ecs/shared_components.h", *self.catalogue.includes)
        for component in self.components:
            lines += [] if component.is_shared else component_struct(component)
        for event in self.catalogue.events:
            parameters = ", ".join([f"{self.entity}& entity", *(f"{passed(f)} {f.name}" for f in event.fields)])
            lines += interface(event.listener.interface, [Function("void", "On" + event.subject, parameters, "")])

        lines += ["", f"struct {self.lookup} {{",
                  *(f"  static constexpr int {c.name} = {index};" for index, c in enumerate(self.components)),
                  f"  static constexpr int TotalComponents = {len(self.components)};",
                  "  static const std::string_view componentNames[TotalComponents];",
                  "  static const ComponentType componentTypes[TotalComponents];", "};"]
        lines += ["", f"struct {self.matcher} : MatcherFactory<{self.entity}> {{",
                  *(f"  static const EntityMatcher<{self.entity}> {c.name};" for c in self.components), "};"]

        bases = "".join(f", public I{c.name}Entity" for c in self.components if c.is_shared)
        lines += ["", f"class {self.entity} final : public Entity{bases} {{", " public:", f"  {self.entity}();",
                  f"  ~{self.entity}() override;"]
        for component in self.components:
            lines += [f.declaration(suffix=" override" * component.is_shared) for f in self.accessors(component)]
        lines += ["};", "", f"class {self.context} final : public EntityContext<{self.entity}> {{", " public:",
                  f"  {self.context}();", "  void AddDeclaredIndices();",
                  *(f.declaration() for f in self.unique_accessors()), "};"]
        return lines + ["", "namespace ContextsExtensions {", *(f.declaration() for f in self.index_lookups()), "}"]

    def source(self):
        lines = includes(f"ecs/{self.name}.h", "ecs/runtime/entity_index.h")
        lines += [f"constinit const std::string_view {self.lookup}::componentNames[] = {{",
                  *(f'  "{c.name}",' for c in self.components), "};"]
        lines += [f"constinit const EntityMatcher<{self.entity}> {self.matcher}::{c.name}"
                  f"{{{self.lookup}::{c.name}, {self.lookup}::componentNames}};" for c in self.components]

        for component in self.values:
            lines += fill_function(component)
        lines += [f"{self.entity}::{self.entity}() = default;", f"{self.entity}::~{self.entity}() = default;"]
        lines += [f.definition(self.entity) for c in self.components for f in self.accessors(c)]

        lines += [f'static constexpr ContextInfo kInfo{{"{self.title}", {self.lookup}::componentNames, '
                  f"{self.lookup}::componentTypes}};",
                  f"{self.context}::{self.context}() : EntityContext(kInfo) {{}}",
                  f"void {self.context}::AddDeclaredIndices() {{"]
        for component in self.indexed:
            key, kind = component.key_field, "Primary" if "primary" in component.options else "Many"
            lines += [f'  AddEntityIndex(std::make_unique<EntityIndex<{key.type}>>("{component.name}", '
                      f"IndexKind::{kind}, GroupOf({self.matcher}::{component.name}),",
                      f"    [](Entity& entity) {{ return std::vector<{key.type}>"
                      f"{{static_cast<{self.entity}&>(entity).{component.stem}().{key.name}}}; }}));"]
        lines += ["}", *(f.definition(self.context) for f in self.unique_accessors())]
        return lines + [f.definition("ContextsExtensions") for f in self.index_lookups()]

    def types(self):
        lines = includes(f"ecs/{self.name}.h", "ecs/runtime/component_table.h") + ["using namespace ComponentTable;"]
        for component in self.values:
            lines += reflection_function(component)
        lines.append(f"constinit const ComponentType {self.lookup}::componentTypes[] = {{")
        for c in self.components:
            reflect = f"Reflect{c.name}" if c.kind == "Value" else f"{c.kind}Type"
            lines.append(f'  Row<::{c.class_name}>("{c.name}", ComponentKind::{c.kind}, &{reflect}),')
        return lines + ["};"]

    def event_system(self, event):
        class_name = event.component.class_name
        arguments = "".join(f", static_cast<{class_name}*>(component)->{f.name}" for f in event.fields)
        return (f"{event.name}EventSystem", "EventSystem",
                f"{{{self.matcher}::{event.component.name}, {self.matcher}::{event.listener.name}, "
                f"EventTarget::{'Any' if event.is_any else 'Self'}, "
                f"GroupEvent::{'Removed' if event.is_removed else 'Added'},\n"
                f"  [](void* listener, Entity& entity, void*{' component' * bool(arguments)}) {{ "
                f"static_cast<{event.listener.interface}*>(listener)->On{event.subject}"
                f"(static_cast<{self.entity}&>(entity){arguments}); }}}}")

    def cleanup_system(self, mode, component):
        action = {"remove": "RemoveComponent", "destroy": "DestroyEntity"}[mode]
        return (f"{mode.title()}{component.name}{self.title}System", "CleanupSystem",
                f"{self.matcher}::{component.name}, Mode::{action}")

    def features(self):
        """Each feature's systems, as their name, their base and what they pass to it."""
        features = {f"{self.title}EventSystems": [self.event_system(event) for event in self.catalogue.events],
                    f"{self.title}CleanupSystems": [self.cleanup_system(*row) for row in self.catalogue.cleanups]}
        return {name: systems for name, systems in features.items() if systems}

    def systems_header(self):
        lines = includes("ecs/events/event_system.h", "ecs/fwd.h", "ecs/runtime/cleanup_system.h")
        for feature, systems in self.features().items():
            for name, base, _ in [*systems, (feature, "Feature", "")]:
                lines += [f"class {name} final : public {base} {{", " public:",
                          f"  explicit {name}(Contexts& contexts);", "};"]
        return lines

    def systems_source(self):
        lines = includes(f"ecs/{self.name}_systems.h", f"ecs/{self.name}.h")
        for feature, systems in self.features().items():
            lines += [f"{name}::{name}(Contexts& contexts) : {base}(contexts.{self.name}, {arguments}) {{}}"
                      for name, base, arguments in systems]
            lines += [f"{feature}::{feature}(Contexts& contexts) {{",
                      *(f"  Add<{name}>(contexts);" for name, _, _ in systems), "}"]
        return lines


def requirement_calls(requirement):
    """The checks of one [required] line, as calls on a RequirementCheck."""
    if requirement.component is None and not requirement.ids:
        function, argument = requirement.rules[0].subject.split(".")
        kind = requirement.rules[0].target
        return [f'  check.ScriptArgument("{function}", "{argument}", ConfigMatcher::{kind}, "{kind}");']
    if requirement.ids:
        return [line for id in requirement.ids for rule in requirement.rules
                for line in named_requirement_calls(id, requirement.file, rule)]
    name = requirement.component.name
    calls = rule_calls(requirement)
    uses_fields = any(rule.kind != "component" and not rule.owner for rule in requirement.rules)
    component = [f"const auto& component = entity.{requirement.component.stem}();"] * uses_fields
    counts = count_calls(requirement)
    if requirement.listers:
        return counts + [line for owner, field_name in requirement.listers
                         for line in listed_calls(owner, field_name, name, component + calls)]
    exists = [f'  check.Exists(ConfigMatcher::{name}, "{name}", "{requirement.file}");'] * bool(requirement.file)
    return [*exists, *counts, f"  for (ConfigEntity& entity : context.GetEntities(ConfigMatcher::{name})) {{",
            *(f"    {call}" for call in component + calls), "  }"]


def listed_calls(owner, field_name, name, calls):
    """The checks of the entries with the component that a field of each entry with the owner names."""
    return [f"  for (ConfigEntity& lister : context.GetEntities(ConfigMatcher::{owner.name})) {{",
            f'    check.Listed(lister, "{field_name}", lister.{owner.stem}().{field_name}, ConfigMatcher::{name}, '
            "[&](const ConfigEntity& entity) {", *(f"      {call}" for call in calls), "    });", "  }"]


def rule_calls(requirement):
    """The checks of a line's rules on an `entity` with its component."""
    name = requirement.component.name
    calls = []
    for rule in requirement.rules:
        if rule.kind == "component":
            calls.append(f'check.Has(entity, "{name}", ConfigMatcher::{rule.subject}, "{rule.subject}");')
            continue
        if rule.kind == "filledBy":
            calls.append(filled_by_call(name, rule))
            continue
        head, _, member = rule.subject.partition(".")
        if rule.kind in ("range", "form"):
            calls.append(number_rule_call(name, rule, head, member))
            continue
        owner = rule.owner.name if rule.owner else name
        holder = f"entity.{rule.owner.stem}()" if rule.owner else "component"
        target = [f"ConfigMatcher::{rule.target}", f'"{rule.target}"'] if rule.target else []
        value = "leaf." + member if member else f"{holder}.{head}"
        # A member that must not be empty is named whole: the list that holds it is there.
        named = rule.subject if member and rule.kind == "filled" else head
        arguments = ", ".join(["entity", f'"{owner}"', f'"{named}"', value, *target, *key_list(rule)])
        call = f"check.{upper_first(rule.kind)}{'s' * (rule.kind == 'script')}({arguments});"
        call = f"EachLeaf({holder}.{head}, [&](const auto& leaf) {{ {call} }});" if member else call
        # The lack of the other component is a fault of its own.
        calls.append(f"if (entity.has{owner}()) {call}" if rule.owner else call)
    return calls


def filled_by_call(name, rule):
    """A list that is not empty, or that start-up fills from the entries whose field names this one."""
    joiner, joining = rule.joiner
    field_of = f"[](const ConfigEntity& joining) -> const auto& {{ return joining.{joiner.stem}().{joining}; }}"
    return (f'check.FilledBy(entity, "{name}", "{rule.subject}", component.{rule.subject}, '
            f'ConfigMatcher::{joiner.name}, "{joiner.name}", "{joining}", {field_of});')


def count_name(bound):
    return f"{bound.component.stem}Count"


def bound_code(bound):
    if bound is None:
        return "std::nullopt"
    return bound.number or count_name(bound)


def count_calls(requirement):
    """The numbers of entries that bound the numbers of a line, each counted once before its entries are walked."""
    ranges = [r for r in requirement.rules if r.kind == "range"]
    ranges += [part for r in requirement.rules for _, part in r.parts if part]
    bounds = {count_name(b): b for r in ranges for b in (r.least, r.greatest) if b and b.component}
    return [f"  const double {name} = context.GetGroup(ConfigMatcher::{b.component.name}).count();"
            for name, b in bounds.items()]


def range_code(rule):
    greatest = rule.greatest
    source = f"the number of {greatest.component.name} entries" if greatest and greatest.component else ""
    return f'NumberRange{{{bound_code(rule.least)}, {bound_code(greatest)}, "{source}"}}'


def number_rule_call(name, rule, head, member):
    """A range of the numbers of a field, or the form of its texts."""
    if rule.kind == "form":
        parts = ", ".join(f"FormPart{{FormPart::{kind.title()}, {range_code(bound) if bound else 'NumberRange{}'}}}"
                          for kind, bound in rule.parts)
        form = ":".join(kind for kind, _ in rule.parts)
        return f'check.Form(entity, "{name}", "{head}", component.{head}, "{form}", {{{parts}}});'
    owner = rule.owner.name if rule.owner else name
    holder = f"entity.{rule.owner.stem}()" if rule.owner else "component"
    value = f"leaf.{member}" if member else f"{holder}.{head}"
    call = f'check.InRange(entity, "{owner}", "{rule.subject}", {value}, {range_code(rule)});'
    call = f"EachLeaf({holder}.{head}, [&](const auto& leaf) {{ {call} }});" if member else call
    # The lack of the other component is a fault of its own.
    return f"if (entity.has{owner}()) {call}" if rule.owner else call


def key_list(rule):
    return ["{" + ", ".join(f'"{key}"' for key in rule.keys) + "}"] if rule.keys else []


def named_requirement_calls(id, file, rule):
    """A component that the entry with the id has, or keys of its component's map, positive ones if asked."""
    if rule.kind == "component":
        return [f'  check.Named("{id}", "{file}", ConfigMatcher::{rule.subject}, "{rule.subject}");']
    # The lack of the entry or of its component is told by its own rule.
    owner = rule.owner
    arguments = ", ".join(["*entity", f'"{owner.name}"', f'"{rule.subject}"',
                           f"entity->{owner.stem}().{rule.subject}", *key_list(rule)])
    return [f'  if (const ConfigEntityPtr entity = ContextsExtensions::GetEntityWithUniqueId(context, "{id}");',
            f"      entity && entity->has{owner.name}()) {{",
            f"    check.{upper_first(rule.kind)}({arguments});", "  }"]


def requirements_source(catalogue):
    """`config_requirements.cpp`: what its [required] section asks of the entries of a context."""
    lines = includes("ecs/config.h", "ecs/config/requirements.h")
    lines.append(f"void Check{catalogue.name.title()}Requirements({catalogue.name.title()}Context& context, "
                 "RequirementCheck& check) {")
    # What script arguments name is known before any script is looked at.
    ordered = sorted(catalogue.requirements, key=lambda r: r.component is not None or bool(r.ids))
    for requirement in ordered:
        lines += requirement_calls(requirement)
    return lines + ["}"]


def shared_header(shared):
    lines = includes("<deque>", "<functional>", "<optional>", "<string>", "base/vector.h", "ecs/fwd.h",
                     *shared.includes)
    for component in shared.components:
        lines += component_struct(component) + interface(f"I{component.name}Entity", entity_accessors(component, ""))
    return lines


def forward_header(writers):
    lines = includes("ecs/runtime/context.h", "ecs/runtime/system.h") + ["class Contexts;", ""]
    return lines + [line for writer in writers for line in writer.aliases()]


def saved_lists_source(catalogues):
    """The saved lists of each context that has any, as `<Context>SavedLists()` and `<Context>SavedSingles()`."""
    config = next(c for c in catalogues if c.name == "config")
    header = includes("ecs/runtime/saved_list.h")
    source = includes("ecs/saved_lists.h")
    for catalogue in (c for c in catalogues if c.saved):
        title = catalogue.name.title()
        header += [f"std::span<const SavedList> {title}SavedLists();",
                   f"std::span<const SavedSingle> {title}SavedSingles();"]
        source += ["namespace {"]
        held = []
        for number, saved in enumerate(catalogue.saved):
            for name in (rule.config for rule in saved.rules if rule.config):
                config.find(name)
            held += [name for name in saved.needs + saved.may if name not in held]
            names = ", ".join(f'"{name}"' for name in saved.needs)
            allowed = ", ".join(f'"{name}"' for name in saved.may)
            rules = "".join(f'  {{"{r.component}", "{r.field}", SavedRule::Kind::{r.kind}, "{r.config}", {r.least}}},\n'
                            for r in saved.rules)
            source += [f"constexpr std::string_view kNeeds{number}[] = {{{names}}};"] * bool(saved.needs)
            source += [f"constexpr std::string_view kMay{number}[] = {{{allowed}}};"] * bool(saved.may)
            source += [f"constexpr SavedRule kRules{number}[] = {{\n{rules}}};"] * bool(saved.rules)
        source += ["constexpr SavedList kLists[] = {"]
        for number, saved in enumerate(catalogue.saved):
            needs = f"kNeeds{number}" * bool(saved.needs) or "{}"
            may, rules = f"kMay{number}" * bool(saved.may) or "{}", f"kRules{number}" * bool(saved.rules) or "{}"
            source += [f'  {{"{saved.member}", {needs}, {may}, {rules}}},']
        source += ["};", "constexpr SavedSingle kSingles[] = {"]
        for component in map(catalogue.find, held):
            if "unique" in component.options or "primary" in component.options:
                source += [f'  {{"{component.name}", "{component.options.get("primary", "")}"}},']
        source += ["};", "}  // namespace",
                   f"std::span<const SavedList> {title}SavedLists() {{ return kLists; }}",
                   f"std::span<const SavedSingle> {title}SavedSingles() {{ return kSingles; }}"]
    return {"saved_lists.h": header, "saved_lists.cpp": source}


def write(path, lines):
    head = ["// Generated from the catalogues in src/ecs/. Do not edit."] + ["#pragma once"] * (path.suffix == ".h")
    text = "\n".join([*head, "", *lines, ""])
    if not path.exists() or path.read_text() != text:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def main(catalogue_folder, output_folder):
    shared, catalogues = read_all(Path(catalogue_folder))
    writers = [ContextWriter(catalogue) for catalogue in catalogues]
    files = {"fwd.h": forward_header(writers), "shared_components.h": shared_header(shared)}
    for writer in writers:
        files |= writer.files()
    files |= saved_lists_source(catalogues)
    for catalogue in (c for c in catalogues if c.requirements):
        files[f"{catalogue.name}_requirements.cpp"] = requirements_source(catalogue)
    for name, lines in files.items():
        write(Path(output_folder) / name, lines)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        main(*sys.argv[1:])
    except CatalogueError as error:
        sys.exit(str(error))
