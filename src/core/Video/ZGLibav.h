/*
 * Deleters that let std::unique_ptr own libav objects, calling each type's matching free function
 * when the handle is reset or destroyed.
 */
#pragma once

// Owning handles for the FFmpeg objects the video layer uses.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

struct ZGFormatCloser
{
    // avformat_close_input pairs with avformat_open_input and also frees the context; it takes the
    // address of the pointer and nulls only this local copy.
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct ZGCodecFreer
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct ZGFrameFreer
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct ZGPacketFreer
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct ZGScalerFreer
{
    // sws_freeContext takes the pointer itself rather than its address, the one freer here that
    // does.
    void operator()(SwsContext *context) const { sws_freeContext(context); }
};
struct ZGResamplerFreer
{
    void operator()(SwrContext *context) const { swr_free(&context); }
};

using ZGFormatHandle = std::unique_ptr<AVFormatContext, ZGFormatCloser>;
using ZGCodecHandle = std::unique_ptr<AVCodecContext, ZGCodecFreer>;
using ZGFrameHandle = std::unique_ptr<AVFrame, ZGFrameFreer>;
using ZGPacketHandle = std::unique_ptr<AVPacket, ZGPacketFreer>;
using ZGScalerHandle = std::unique_ptr<SwsContext, ZGScalerFreer>;
using ZGResamplerHandle = std::unique_ptr<SwrContext, ZGResamplerFreer>;
