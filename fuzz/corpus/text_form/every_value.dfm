inherited Frame1: TFrame1 [2]
  Tag = $7FFF
  Big = 9223372036854775807
  Small = -128
  Ratio = 1.5
  Tiny = 3.4e-4932
  Half = 0.5s
  Third = 0.333f
  When = 45000.25d
  Price = -12.3456c
  Title = 'It''s'#13#10'here'
  Wide = #22825#22806'ab'
  Long = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +
    'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +
    'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'
  Data = {
    0001020304FF}
  Style = [fsBold, fsItalic]
  Empty = []
  Nothing = nil
  Void = Null
  Flag = True
  Other = False
  Kind = alClient
  Font.Name = 'Tahoma'
  Strings.Strings = (
    'one'
    2
    (
      3
      'four'))
  Columns = <
    item
      Width = 10
    end
    item [3]
      Caption = 'x'
      Sub = <>
    end>
  object Panel1: TPanel
    inline Inner: TInner
    end
  end
  object TLabel
  end
end
