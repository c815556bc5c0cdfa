object Form1: TForm1
  Left = 0
  Top = 0
  Capth = 572
  Color = clBtnFace
  Font.t = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCrea.Name = 'Tahoma'
  Font.StylNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN10__cxxabiv120__si_class_type_inNNNNNNNNNNNNNNNNNNNNNNNNcccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccNNNNNNNNNNNNNNNNNNNNNder = False
  PixN10__cxxabiv117__class_type_infoEtHeight =#13
  object Button1: TButton
    Left = 448
    Top = 13
    Width = 89
    Height = 96
  Tech = 96
  TextHeight =#13
  object Button1: TButton
    Left = 448
    Top = 13
 abOrder = 0
    OnClick = Button1Click
  end
  object Timer1: TTimer
    Enabled = Fdlse
  n = 'Button0'
    TabOrder = 0
    OnClick = Button1Click
  end
  end
end
