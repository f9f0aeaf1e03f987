// TMyCAD: reading drawing files. A file holds a fixed header (magic,
// version, control size, unit, background picture and its mode, ratio), the
// layers, the current layer and the shapes in drawing order, each as its
// class name and its record. Files come from outside (maps in the Backups
// folder, tiles), so every count is checked against the bytes that remain
// before anything is made for it, and the indexes the shapes store are
// checked once the drawing is read.
#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"

namespace desktop::components::cad {

namespace {

const QLatin1String kMagic("Vostrel Component");
constexpr int kMagicBytes = 64;
constexpr int kVersionBytes = 16;
constexpr int kClassNameBytes = 16;

bool IsMagic(const QString& magic) { return magic.size() == kMagicBytes && TrimText(magic) == kMagic; }

bool StartsWithMagic(TStreamReader& reader) { return IsMagic(reader.ReadFixedText(kMagicBytes)); }

// An id the counters can still go past.
bool IsUsableId(int id) { return id < std::numeric_limits<int>::max(); }

}  // namespace

bool TMyCAD::IsDrawingFile(const QString& fileName)
{
    // Only a plain file: opening a pipe waits for a writer, and a device
    // never ends.
    if (!QFileInfo(fileName).isFile())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TStreamReader reader(file);
    return StartsWithMagic(reader);
}

bool TMyCAD::LoadFromFile(const QString& fileName)
{
    if (!IsDrawingFile(fileName))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromStream(file);
}

bool TMyCAD::LoadFromStream(QIODevice& stream)
{
    // A drawing on a stream of unknown length is taken as it comes, so that
    // every stored count can be held against the bytes that really remain.
    if (stream.isSequential()) {
        QByteArray bytes;
        while (bytes.size() < kMagicBytes) {
            const QByteArray piece = stream.read(kMagicBytes - bytes.size());
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
        if (!IsMagic(QString::fromLatin1(bytes)))
            return false;
        bytes += stream.readAll();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return LoadFromStream(buffer);
    }
    if (!stream.seek(0))
        return false;
    TStreamReader reader(stream);
    // Anything but a drawing leaves the drawing that is shown.
    if (!StartsWithMagic(reader))
        return false;

    // Group members keep their own style while their group's is read.
    loading_ = true;
    zoom_ = 1.0;
    DeselectAll();
    EmptySelection();
    Clear();
    layers_.clear();
    // The steps recorded refer to the drawing that is gone.
    ClearUndo();

    ReadIds ids;
    const bool ok = ReadDrawing(reader, ids) && reader.Ok();
    MendStoredIndexes();
    // Past every id read, also when the file ended early: no later shape
    // or layer gets an id that is in use.
    nextShapeId_ = ids.HighestShapeId + 1;
    nextLayerId_ = ids.HighestLayerId + 1;
    Repaint();
    loading_ = false;
    return ok;
}

bool TMyCAD::ReadDrawing(TStreamReader& reader, ReadIds& ids)
{
    // After the magic, which the caller read: a text nothing reads, the
    // version, two more texts and a number nothing reads.
    reader.ReadFixedText(64);
    fileVersion_ = TrimText(reader.ReadFixedText(kVersionBytes));
    reader.ReadFixedText(10);
    reader.ReadFixedText(64);
    reader.ReadInt32();
    colorOfBackGround_ = 0xFAFAFA;

    // The size goes through the control, and the page follows it.
    const int width = reader.ReadInt32();
    if (!reader.Ok())
        return false;
    resize(width, this->height());
    PageFollowsSize();
    const int height = reader.ReadInt32();
    if (!reader.Ok())
        return false;
    resize(this->width(), height);
    PageFollowsSize();

    const uint8_t unit = reader.ReadByte();
    if (!reader.Ok())
        return false;
    theUnit_ = static_cast<TUnits>(unit);
    const QImage background = reader.ReadBitmap();
    if (!reader.Ok())
        return false;
    // Shown with the next paint, which follows the load.
    SetBkBitmap(background);
    const int32_t mode = reader.ReadInt32();
    if (!reader.Ok())
        return false;
    bkBitmapMode_ = static_cast<TBkBitmapMode>(std::clamp<int32_t>(mode, 0, 255));
    const double ratio = reader.ReadDouble();
    if (!reader.Ok())
        return false;
    ratio_ = ratio;

    // The layers and the shapes are read while the file holds them: a count
    // larger than the file keeps those read whole, and nothing is reserved
    // for more than the remaining bytes can hold.
    const int32_t layerCount = reader.ReadInt32();
    for (int32_t i = 0; i < layerCount; ++i) {
        LayerRec layer;
        layer.Name = reader.ReadCountedText();
        layer.Id = reader.ReadInt32();
        layer.Visible = reader.ReadInt32() == 1;
        if (!reader.Ok() || !IsUsableId(layer.Id))
            return false;
        layers_.push_back(layer);
        ids.HighestLayerId = std::max(ids.HighestLayerId, layer.Id);
    }
    const int currentLayer = reader.ReadInt32();
    if (!reader.Ok())
        return false;
    currentLayerId_ = currentLayer;
    return ReadShapes(reader, ids);
}

bool TMyCAD::ReadShapes(TStreamReader& reader, ReadIds& ids)
{
    const int32_t shapeCount = reader.ReadInt32();
    if (!reader.Ok())
        return false;
    shapes_.reserve(static_cast<size_t>(std::clamp<qint64>(shapeCount, 0, reader.Remaining() / kClassNameBytes)));
    for (int32_t i = 0; i < shapeCount; ++i) {
        const QString className = TrimText(reader.ReadFixedText(kClassNameBytes));
        std::unique_ptr<TMyShape> shape = CreateShapeByClassName(className);
        if (!shape || !reader.Ok())
            return false;
        shape->LoadFromStream(reader);
        if (!reader.Ok() || !IsUsableId(shape->ShapeId()))
            return false;
        shape->SetCenter(shape->ComputeCenter());
        ids.HighestShapeId = std::max(ids.HighestShapeId, shape->ShapeId());
        // The slot decides the shape's ArrayIndex, whatever the record says.
        if (!PutShape(i, std::move(shape), true))
            return false;
    }
    return true;
}

void TMyCAD::MendStoredIndexes()
{
    const int n = ShapeCount();
    auto names = [n](int index) { return index >= 0 && index < n; };

    // A parent is another shape of the drawing.
    for (const auto& shape : shapes_) {
        const int parent = shape->ParentIndex();
        if (parent != -1 && (!names(parent) || parent == shape->ArrayIndex()))
            shape->SetParentIndex(-1);
    }
    // A chain of parents that comes back to itself is cut where it closes.
    enum : uint8_t { Unseen, OnPath, Done };
    std::vector<uint8_t> state(static_cast<size_t>(n), Unseen);
    std::vector<int> path;
    for (int i = 0; i < n; ++i) {
        path.clear();
        int j = i;
        while (j >= 0 && state[static_cast<size_t>(j)] == Unseen) {
            state[static_cast<size_t>(j)] = OnPath;
            path.push_back(j);
            j = shapes_[static_cast<size_t>(j)]->ParentIndex();
        }
        if (j >= 0 && state[static_cast<size_t>(j)] == OnPath)
            shapes_[static_cast<size_t>(path.back())]->SetParentIndex(-1);
        for (const int k : path)
            state[static_cast<size_t>(k)] = Done;
    }
    // A group holds the shapes that name it as their parent, each once; a
    // shape that names a group which does not hold it is at the top level.
    // Groups and members then form trees that every walk can follow.
    std::vector<char> held(static_cast<size_t>(n), 0);
    for (const auto& shape : shapes_) {
        const int self = shape->ArrayIndex();
        TMyShapeNo& members = shape->Members();
        std::erase_if(members, [&](int m) {
            if (!names(m) || shapes_[static_cast<size_t>(m)]->ParentIndex() != self || held[static_cast<size_t>(m)])
                return true;
            held[static_cast<size_t>(m)] = 1;
            return false;
        });
        std::erase_if(shape->LinkLines(), [&](int l) { return !names(l); });
    }
    for (int i = 0; i < n; ++i) {
        if (!held[static_cast<size_t>(i)] && shapes_[static_cast<size_t>(i)]->ParentIndex() >= 0)
            shapes_[static_cast<size_t>(i)]->SetParentIndex(-1);
    }

    // A link-line end names a shape of the drawing and one of its
    // reference points, or it is free.
    FreeUnknownLinkEnds();
}

}  // namespace desktop::components::cad
