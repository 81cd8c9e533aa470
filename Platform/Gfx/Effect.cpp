// Effects: creation from files, parameters and annotations by handle, and drawing passes.
#include "Platform/Gfx/Effect.h"

#include "Platform/Gfx/CubeTexture.h"
#include "Platform/Gfx/EffectData.h"
#include "Platform/Gfx/TextureIO.h"
#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/Paths.h"

#include <cstring>
#include <new>

namespace gfx {
namespace {

// The record a handle points at, checked to belong to the effect.
template <class T> const T* Find(const std::vector<T>& list, EffectHandle h) {
    // A handle is the record's own address and is only compared here, not read through, so a
    // handle from another effect or of another kind of record finds nothing. Handles stay valid
    // because nothing resizes these vectors once ParseEffect has filled them.
    for (const T& item : list) {
        if (&item == h) {
            return &item;
        }
    }
    return nullptr;
}

// Handles carry no kind, so each kind has its own lookup and the caller learns the kind from the
// list that matched.
const EffectParameter* ParameterOf(const EffectData& d, EffectHandle h) {
    return Find(d.parameters, h);
}

const EffectTechnique* TechniqueOf(const EffectData& d, EffectHandle h) {
    return Find(d.techniques, h);
}

// Passes live in a vector inside their technique, so the techniques are searched in turn until one
// owns the address.
const EffectPass* PassOf(const EffectData& d, EffectHandle h) {
    for (const EffectTechnique& t : d.techniques) {
        if (const EffectPass* p = Find(t.passes, h)) {
            return p;
        }
    }
    return nullptr;
}

// The annotations of whatever a handle points at, or null.
const std::vector<EffectAnnotation>* AnnotationsOf(const EffectData& d, EffectHandle h) {
    // The order of the three lookups does not matter, since an address can match in one list at
    // most. An annotation's own handle matches none of them and gives null.
    if (const EffectParameter* p = ParameterOf(d, h)) {
        return &p->annotations;
    }
    if (const EffectTechnique* t = TechniqueOf(d, h)) {
        return &t->annotations;
    }
    if (const EffectPass* p = PassOf(d, h)) {
        return &p->annotations;
    }
    return nullptr;
}

// The value a handle (parameter or annotation) stands for.
const EffectValue* ValueOf(const EffectData& d, EffectHandle h) {
    // No record has a null address, so the early return only saves walking the lists.
    if (h == nullptr) {
        return nullptr;
    }
    if (const EffectParameter* p = ParameterOf(d, h)) {
        return &p->value;
    }
    // Annotations hang off parameters, techniques and passes. The lambda looks through one owner's
    // list, and the loops below offer it each owner in turn.
    auto search = [&](const std::vector<EffectAnnotation>& list) -> const EffectValue* {
        const EffectAnnotation* a = Find(list, h);
        return a != nullptr ? &a->value : nullptr;
    };
    for (const EffectParameter& p : d.parameters) {
        if (const EffectValue* v = search(p.annotations)) {
            return v;
        }
    }
    for (const EffectTechnique& t : d.techniques) {
        if (const EffectValue* v = search(t.annotations)) {
            return v;
        }
        for (const EffectPass& p : t.passes) {
            if (const EffectValue* v = search(p.annotations)) {
                return v;
            }
        }
    }
    return nullptr;
}

// Strings and textures are both of class Object and keep nothing in numbers; the type tells the
// two apart.
bool IsNumeric(const EffectValue& v) {
    return v.klass != ParameterClass::Object;
}

bool IsTextureValue(const EffectValue& v) {
    return v.klass == ParameterClass::Object && v.type != ParameterType::String;
}

// Whatever is neither 3D nor cube comes out as a plain texture, strings and numbers included, so
// SetTexture tests IsTextureValue first.
ResourceType ResourceOf(ParameterType t) {
    return t == ParameterType::Texture3D     ? ResourceType::VolumeTexture
           : t == ParameterType::TextureCube ? ResourceType::CubeTexture
                                             : ResourceType::Texture;
}

} // namespace

// Defined here, where EffectData is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
Effect::Effect() = default;
Effect::~Effect() = default;

// Parses the text, then compiles every pass of every technique, so a shader error shows at
// creation rather than at the first draw. Until the end a local Ref holds the new effect, so a
// failure on the way releases it and leaves *out null.
Result Effect::CreateFromMemory(Device* device, std::string_view text, std::string_view nameForLog, Effect** out,
                                std::string* errors) {
    if (out == nullptr || device == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    auto fail = [&](const std::string& why) {
        os::DebugOutput("Effect: " + why + "\n");
        if (errors != nullptr) {
            *errors = why;
        }
        return kInvalidData;
    };
    Ref<Effect> effect = Ref<Effect>::Adopt(new (std::nothrow) Effect());
    if (!effect) {
        return kOutOfMemory;
    }
    effect->m_data = std::make_unique<EffectData>();
    EffectData& d = *effect->m_data;
    std::string why;
    if (!ParseEffect(text, nameForLog, &d, &why)) {
        return fail(why);
    }
    for (EffectTechnique& t : d.techniques) {
        for (EffectPass& p : t.passes) {
            std::string compiler;
            // The sources can be generated only now, because they contain the texture units that
            // ParseEffect hands out after the whole file is read.
            Result r = device->CreateShaderProgram(EffectShaderSource(d, p.vertexBlocks),
                                                   EffectShaderSource(d, p.fragmentBlocks), p.program.Out(), &compiler);
            if (Failed(r)) {
                return fail(std::string(nameForLog) + ": technique '" + t.name + "' pass '" + p.name +
                            "' does not compile: " + compiler);
            }
        }
    }
    effect->m_device = Ref<Device>::Share(device);
    // There is a first technique because ParseEffect fails without one. current points into
    // d.techniques, so that vector must not be resized from here on.
    d.current = &d.techniques.front();
    *out = effect.Detach();
    return kOk;
}

// The path doubles as the name in messages. A null device is noticed only in CreateFromMemory,
// after the file has been read.
Result Effect::CreateFromFile(Device* device, std::string_view path, Effect** out, std::string* errors) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    std::vector<uint8_t> bytes;
    if (Failed(ReadFileBytes(path, &bytes))) {
        if (errors != nullptr) {
            *errors = std::string(path) + ": cannot be read";
        }
        return kFileNotFound;
    }
    // The bytes are only viewed here. ParseEffect keeps its own copy of the text, so the buffer
    // may go when this returns.
    return CreateFromMemory(device, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path,
                            out, errors);
}

Result Effect::GetDesc(EffectDesc* out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    out->parameters = static_cast<uint32_t>(m_data->parameters.size());
    out->techniques = static_cast<uint32_t>(m_data->techniques.size());
    return kOk;
}

// The handle stays usable across SetValue and SetTexture, which change the record in place.
EffectHandle Effect::GetParameter(EffectHandle parent, uint32_t index) const {
    if (parent != nullptr || index >= m_data->parameters.size()) {
        return nullptr;
    }
    return &m_data->parameters[index];
}

EffectHandle Effect::GetParameterByName(EffectHandle parent, std::string_view name) const {
    if (parent != nullptr) {
        return nullptr;
    }
    for (const EffectParameter& p : m_data->parameters) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

EffectHandle Effect::GetParameterBySemantic(EffectHandle parent, std::string_view semantic) const {
    if (parent != nullptr) {
        return nullptr;
    }
    for (const EffectParameter& p : m_data->parameters) {
        // Parameters without a semantic are skipped, so an empty search string finds nothing
        // instead of the first of them. When several share a semantic, the first declared is
        // returned.
        if (!p.semantic.empty() && os::EqualNoCase(p.semantic, semantic)) {
            return &p;
        }
    }
    return nullptr;
}

// Looks among the parameters first, and searches the annotations only when that fails and there is
// somewhere to write. A technique or pass handle matches neither and gives kInvalidCall.
Result Effect::GetParameterDesc(EffectHandle parameter, ParameterDesc* out) const {
    const EffectParameter* p = ParameterOf(*m_data, parameter);
    if (p == nullptr && out != nullptr) {
        // An annotation describes itself the same way.
        const EffectAnnotation* a = nullptr;
        auto search = [&](const std::vector<EffectAnnotation>& list) {
            // Once a is found the remaining lists are passed over; otherwise a later miss would
            // set it back to null.
            if (a == nullptr) {
                a = Find(list, parameter);
            }
        };
        for (const EffectParameter& q : m_data->parameters) {
            search(q.annotations);
        }
        for (const EffectTechnique& t : m_data->techniques) {
            search(t.annotations);
            for (const EffectPass& pass : t.passes) {
                search(pass.annotations);
            }
        }
        if (a == nullptr) {
            return kInvalidCall;
        }
        *out = ParameterDesc();
        // The reset above leaves semantic null and the annotation count 0, as an annotation has
        // neither. The name points into the effect and lasts as long as the effect does.
        out->name = a->name.c_str();
        out->klass = a->value.klass;
        out->type = a->value.type;
        out->rows = a->value.rows;
        out->columns = a->value.columns;
        out->bytes = IsNumeric(a->value) ? a->value.rows * a->value.columns * 4 : static_cast<uint32_t>(sizeof(void*));
        return kOk;
    }
    if (p == nullptr || out == nullptr) {
        return kInvalidCall;
    }
    out->name = p->name.c_str();
    out->semantic = p->semantic.empty() ? nullptr : p->semantic.c_str();
    out->klass = p->value.klass;
    out->type = p->value.type;
    out->rows = p->value.rows;
    out->columns = p->value.columns;
    out->annotations = static_cast<uint32_t>(p->annotations.size());
    // Each number counts as the 4 bytes SetValue reads, not as the double it is held in: float3
    // gives 1 * 3 * 4 = 12 and float4x4 gives 4 * 4 * 4 = 64. Strings and textures report the size
    // of a pointer.
    out->bytes = IsNumeric(p->value) ? p->value.rows * p->value.columns * 4 : static_cast<uint32_t>(sizeof(void*));
    return kOk;
}

EffectHandle Effect::GetAnnotation(EffectHandle object, uint32_t index) const {
    const std::vector<EffectAnnotation>* list = AnnotationsOf(*m_data, object);
    // An object without a list and an index past the end give the same null, so a caller can count
    // up until null comes back.
    return list != nullptr && index < list->size() ? &(*list)[index] : nullptr;
}

EffectHandle Effect::GetAnnotationByName(EffectHandle object, std::string_view name) const {
    const std::vector<EffectAnnotation>* list = AnnotationsOf(*m_data, object);
    if (list == nullptr) {
        return nullptr;
    }
    for (const EffectAnnotation& a : *list) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

// No setter changes a string, so the returned pointer stays good while the effect lives.
Result Effect::GetString(EffectHandle handle, const char** out) const {
    const EffectValue* v = ValueOf(*m_data, handle);
    if (v == nullptr || out == nullptr || v->type != ParameterType::String) {
        return kInvalidCall;
    }
    *out = v->text.c_str();
    return kOk;
}

// Takes the first number whatever the numeric type and drops a fraction, so 2.7 gives 2. For a
// vector or matrix that is the first component.
Result Effect::GetInt(EffectHandle handle, int32_t* out) const {
    const EffectValue* v = ValueOf(*m_data, handle);
    if (v == nullptr || out == nullptr || !IsNumeric(*v) || v->numbers.empty()) {
        return kInvalidCall;
    }
    *out = static_cast<int32_t>(v->numbers[0]);
    return kOk;
}

Result Effect::GetFloat(EffectHandle handle, float* out) const {
    const EffectValue* v = ValueOf(*m_data, handle);
    if (v == nullptr || out == nullptr || !IsNumeric(*v) || v->numbers.empty()) {
        return kInvalidCall;
    }
    *out = static_cast<float>(v->numbers[0]);
    return kOk;
}

Result Effect::GetBool(EffectHandle handle, bool* out) const {
    int32_t v = 0;
    if (out == nullptr) {
        return kInvalidCall;
    }
    // When GetInt refuses the handle v stays 0, so *out becomes false and the error is passed on.
    Result r = GetInt(handle, &v);
    *out = v != 0;
    return r;
}

Result Effect::GetVector(EffectHandle handle, Vec4* out) const {
    const EffectValue* v = ValueOf(*m_data, handle);
    if (v == nullptr || out == nullptr || !IsNumeric(*v) || v->klass == ParameterClass::MatrixRows) {
        return kInvalidCall;
    }
    // Components the value lacks stay 0: a float2 of {1, 2} gives (1, 2, 0, 0).
    float c[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 4 && i < v->numbers.size(); ++i) {
        c[i] = static_cast<float>(v->numbers[i]);
    }
    *out = Vec4(c[0], c[1], c[2], c[3]);
    return kOk;
}

Result Effect::GetMatrix(EffectHandle handle, Matrix* out) const {
    const EffectValue* v = ValueOf(*m_data, handle);
    if (v == nullptr || out == nullptr || v->klass != ParameterClass::MatrixRows) {
        return kInvalidCall;
    }
    // A matrix value has 16 numbers from the parser on and SetValue does not change the count, so
    // the index needs no check. Number 6 lands in m[1][2].
    for (int i = 0; i < 16; ++i) {
        out->m[i / 4][i % 4] = static_cast<float>(v->numbers[static_cast<size_t>(i)]);
    }
    return kOk;
}

Result Effect::GetTexture(EffectHandle handle, BaseTexture** out) const {
    // Only parameters are searched, because the parser allows no texture annotations. The Ref
    // copied below is detached, which hands its reference to the caller to release.
    const EffectParameter* p = ParameterOf(*m_data, handle);
    if (p == nullptr || out == nullptr || !IsTextureValue(p->value)) {
        return kInvalidCall;
    }
    *out = Ref<BaseTexture>(p->texture).Detach();
    return kOk;
}

// The numeric setters all end here. The new numbers go into the value and, through StoreParameter,
// into the block; the device gets them at the next Send. Annotations are refused, as only
// parameters are looked up.
Result Effect::SetValue(EffectHandle handle, const void* data, uint32_t bytes) {
    // Handles are const so that callers cannot write through them. The record itself belongs to
    // the non-const m_data, so casting the const away is allowed.
    auto* p = const_cast<EffectParameter*>(ParameterOf(*m_data, handle));
    if (p == nullptr || data == nullptr || !IsNumeric(p->value)) {
        return kInvalidCall;
    }
    // The shorter side decides: the 16 bytes of a Vec4 write three numbers into a float3 and the
    // fourth is ignored, while 8 bytes leave its third number as it was. Odd bytes at the end are
    // dropped.
    size_t count = std::min<size_t>(p->value.numbers.size(), bytes / 4);
    for (size_t i = 0; i < count; ++i) {
        if (p->value.type == ParameterType::Float) {
            float f = 0;
            // Copied with memcpy because data may have any alignment.
            std::memcpy(&f, static_cast<const uint8_t*>(data) + i * 4, 4);
            p->value.numbers[i] = f;
        } else {
            int32_t v = 0;
            std::memcpy(&v, static_cast<const uint8_t*>(data) + i * 4, 4);
            // A bool is kept as 0 or 1 whatever non-zero value came in.
            p->value.numbers[i] = p->value.type == ParameterType::Bool ? (v != 0 ? 1 : 0) : v;
        }
    }
    StoreParameter(*m_data, *p);
    return kOk;
}

// SetInt and SetFloat hand over to each other after converting the number; otherwise SetValue
// would take an int's bits for a float's. They cannot loop, because this one forwards only Float
// and the other only what is not Float.
Result Effect::SetInt(EffectHandle handle, int32_t value) {
    const EffectValue* v = ValueOf(*m_data, handle);
    if (v != nullptr && v->type == ParameterType::Float) {
        return SetFloat(handle, static_cast<float>(value));
    }
    return SetValue(handle, &value, 4);
}

Result Effect::SetFloat(EffectHandle handle, float value) {
    const EffectValue* v = ValueOf(*m_data, handle);
    // Strings and textures go this way too and are refused by SetValue in the end.
    if (v != nullptr && v->type != ParameterType::Float) {
        return SetInt(handle, static_cast<int32_t>(value));
    }
    return SetValue(handle, &value, 4);
}

Result Effect::SetBool(EffectHandle handle, bool value) {
    return SetInt(handle, value ? 1 : 0);
}

Result Effect::SetVector(EffectHandle handle, const Vec4* value) {
    if (value == nullptr) {
        return kInvalidCall;
    }
    return SetValue(handle, value, sizeof *value);
}

Result Effect::SetMatrix(EffectHandle handle, const Matrix* value) {
    const EffectValue* v = ValueOf(*m_data, handle);
    // The class is tested here because SetValue would accept a smaller parameter and fill it with
    // the matrix's first numbers.
    if (value == nullptr || v == nullptr || v->klass != ParameterClass::MatrixRows) {
        return kInvalidCall;
    }
    return SetValue(handle, value->m, sizeof value->m);
}

Result Effect::SetTexture(EffectHandle handle, BaseTexture* texture) {
    auto* p = const_cast<EffectParameter*>(ParameterOf(*m_data, handle));
    // The kind has to match because the shader declares a different sampler type for each. Null is
    // accepted and empties the parameter.
    if (p == nullptr || !IsTextureValue(p->value) ||
        (texture != nullptr && texture->GetType() != ResourceOf(p->value.type))) {
        return kInvalidCall;
    }
    // The effect holds the texture until another replaces it; the device sees the change at the
    // next Send.
    p->texture = Ref<BaseTexture>::Share(texture);
    return kOk;
}

EffectHandle Effect::GetTechnique(uint32_t index) const {
    return index < m_data->techniques.size() ? &m_data->techniques[index] : nullptr;
}

EffectHandle Effect::GetTechniqueByName(std::string_view name) const {
    // The parser does not check technique names for duplicates, so the first one declared is
    // returned.
    for (const EffectTechnique& t : m_data->techniques) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

Result Effect::GetTechniqueDesc(EffectHandle technique, TechniqueDesc* out) const {
    const EffectTechnique* t = TechniqueOf(*m_data, technique);
    if (t == nullptr || out == nullptr) {
        return kInvalidCall;
    }
    out->name = t->name.c_str();
    out->passes = static_cast<uint32_t>(t->passes.size());
    out->annotations = static_cast<uint32_t>(t->annotations.size());
    return kOk;
}

EffectHandle Effect::GetPass(EffectHandle technique, uint32_t index) const {
    const EffectTechnique* t = TechniqueOf(*m_data, technique);
    return t != nullptr && index < t->passes.size() ? &t->passes[index] : nullptr;
}

Result Effect::GetPassDesc(EffectHandle pass, PassDesc* out) const {
    const EffectPass* p = PassOf(*m_data, pass);
    if (p == nullptr || out == nullptr) {
        return kInvalidCall;
    }
    out->name = p->name.c_str();
    out->annotations = static_cast<uint32_t>(p->annotations.size());
    return kOk;
}

Result Effect::SetTechnique(EffectHandle technique) {
    const EffectTechnique* t = TechniqueOf(*m_data, technique);
    // Refused between Begin and End: BeginPass indexes the passes of the current technique, and
    // Begin saved only the render states which that technique sets.
    if (t == nullptr || m_data->begun) {
        return kInvalidCall;
    }
    m_data->current = t;
    return kOk;
}

EffectHandle Effect::GetCurrentTechnique() const {
    return m_data->current;
}

// Only reads from the device. It records what the passes are about to overwrite, and BeginPass
// does the setting.
Result Effect::Begin(uint32_t* passes, uint32_t flags) {
    EffectData& d = *m_data;
    if (d.begun || d.current == nullptr) {
        return kInvalidCall;
    }
    d.begun = true;
    d.flags = flags;
    // End replays these lists without emptying them, so entries from the previous round are
    // dropped here.
    d.savedStates.clear();
    d.savedSamplers.clear();
    if ((flags & fxbegin::DoNotSaveState) == 0) {
        // All passes are recorded before any of them runs, so a state set by two passes is saved
        // twice with the same old value.
        for (const EffectPass& p : d.current->passes) {
            for (const auto& [state, value] : p.states) {
                uint32_t now = 0;
                m_device->GetRenderState(state, &now);
                d.savedStates.emplace_back(state, now);
            }
        }
        // Samplers are recorded for all parameters, not pass by pass, because Send sets all of
        // them in each pass. Only textures have sampler entries.
        for (const EffectParameter& p : d.parameters) {
            for (const auto& [state, value] : p.sampler) {
                uint32_t now = 0;
                m_device->GetSamplerState(p.unit, state, &now);
                d.savedSamplers.emplace_back(p.unit, state, now);
            }
        }
        m_device->GetShaderProgram(d.savedProgram.Out());
    }
    if (passes != nullptr) {
        *passes = static_cast<uint32_t>(d.current->passes.size());
    }
    return kOk;
}

// Shared by BeginPass and CommitChanges. Sends all textures, sampler states and the whole block,
// whether changed or not. A parameter without a texture passes null for its unit, so no texture
// from an earlier draw is left there.
Result Effect::Send() {
    EffectData& d = *m_data;
    for (const EffectParameter& p : d.parameters) {
        if (IsTextureValue(p.value)) {
            m_device->SetShaderTexture(p.unit, p.texture.Get());
            for (const auto& [state, value] : p.sampler) {
                m_device->SetSamplerState(p.unit, state, value);
            }
        }
    }
    return m_device->SetShaderParameters(d.block.data(), static_cast<uint32_t>(d.block.size()));
}

Result Effect::BeginPass(uint32_t pass) {
    EffectData& d = *m_data;
    if (!d.begun || d.inPass || pass >= d.current->passes.size()) {
        return kInvalidCall;
    }
    const EffectPass& p = d.current->passes[pass];
    // Set ahead of the device calls, so the pass counts as open even when the program cannot be
    // set, and EndPass or End has to close it.
    d.inPass = true;
    for (const auto& [state, value] : p.states) {
        m_device->SetRenderState(state, value);
    }
    Result r = m_device->SetShaderProgram(p.program.Get());
    return Failed(r) ? r : Send();
}

Result Effect::CommitChanges() {
    if (!m_data->inPass) {
        return kInvalidCall;
    }
    return Send();
}

Result Effect::EndPass() {
    if (!m_data->inPass) {
        return kInvalidCall;
    }
    // Only the bookkeeping changes; the pass's states and program stay on the device until the
    // next pass or End replaces them.
    m_data->inPass = false;
    return kOk;
}

Result Effect::End() {
    EffectData& d = *m_data;
    if (!d.begun) {
        return kInvalidCall;
    }
    d.begun = false;
    // Closes a pass that was left open, so the first BeginPass after the next Begin is not
    // refused.
    d.inPass = false;
    // The flags are the ones given to Begin, so restoring happens just when saving did.
    if ((d.flags & fxbegin::DoNotSaveState) == 0) {
        // Newest first, so where a state was recorded more than once the oldest value is the one
        // that stays.
        for (auto it = d.savedStates.rbegin(); it != d.savedStates.rend(); ++it) {
            m_device->SetRenderState(it->first, it->second);
        }
        for (auto it = d.savedSamplers.rbegin(); it != d.savedSamplers.rend(); ++it) {
            m_device->SetSamplerState(std::get<0>(*it), std::get<1>(*it), std::get<2>(*it));
        }
        for (const EffectParameter& p : d.parameters) {
            if (IsTextureValue(p.value)) {
                m_device->SetShaderTexture(p.unit, nullptr);
            }
        }
        m_device->SetShaderProgram(d.savedProgram.Get());
        // Released so that the effect does not keep someone else's program alive until the next
        // Begin.
        d.savedProgram.Reset();
    }
    return kOk;
}

Result Effect::CloneEffect(Device* device, Effect** out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    Ref<Effect> clone;
    // The clone is built by parsing the kept text and compiling again, so it has records of its
    // own, and handles of this effect find nothing in it. It starts outside Begin, whatever state
    // this effect is in.
    Result r = CreateFromMemory(device != nullptr ? device : m_device.Get(), m_data->text, m_data->sourceName,
                                clone.Out(), nullptr);
    if (Failed(r)) {
        return r;
    }
    EffectData& c = *clone->m_data;
    // The same text gives the same parameters in the same order, so the index pairs them up.
    // Values are copied, while both effects refer to the same textures.
    for (size_t i = 0; i < c.parameters.size(); ++i) {
        c.parameters[i].value = m_data->parameters[i].value;
        c.parameters[i].texture = m_data->parameters[i].texture;
    }
    // The values above were assigned without StoreParameter, so the block is copied whole to agree
    // with them; the layout is the same in both.
    c.block = m_data->block;
    // current points into this effect's vector, so its distance from the start is used instead:
    // the third technique here selects the third of the clone.
    c.current = &c.techniques[static_cast<size_t>(m_data->current - m_data->techniques.data())];
    *out = clone.Detach();
    return kOk;
}

} // namespace gfx
